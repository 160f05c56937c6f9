#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace tw {

class RenderContext;

/// The root of an interface tree: a screen-space overlay drawn over the world, in interface units that
/// its CanvasScaler (if any) maps to screen pixels.
///
/// A canvas on an object whose parents hold no other canvas is a root canvas: it places its own object
/// over the whole screen (world coordinates of its elements are screen pixels from the bottom-left, the
/// same as touch positions) and draws its elements in hierarchy order. Root canvases are drawn by
/// ascending `sortingOrder`; equal orders keep the scene order. A canvas nested in another one is drawn
/// as part of its parent's tree.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    /// Interface units to pixels when the object has no CanvasScaler.
    float scaleFactor = 1.0f;

    /// The factor in use: the scaler's for this screen, else `scaleFactor`.
    float effectiveScaleFactor() const;
    /// The canvas size in interface units (the screen divided by the scale factor).
    Vector2 size() const;
    bool isRootCanvas() const;

    /// Puts this root canvas over the screen and lays out its elements.
    void Refresh();
    /// Engine-internal: places this root canvas's object over the screen (centre, scale factor).
    void PlaceOverScreen();

    /// Lays the tree out again; the first canvas to update in a frame also routes its touches.
    void Update() override;

    /// Draws every active root canvas of the loaded scenes, lowest sortingOrder first; in each, the
    /// enabled graphics of active objects in hierarchy order, masks clipping their children.
    static void RenderAll(RenderContext& context);
    /// The active, enabled root canvases of the loaded scenes, in drawing order (topmost last).
    static std::vector<Canvas*> RootCanvases();
};

}  // namespace tw
