#pragma once
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RectF.h"
#include "engine/Vector3.h"

namespace tw {

/// An orthographic view of the world, centred on its object's position (rotation is not used).
///
/// Screen points are pixels of the simulated screen from its bottom-left corner (as touches are), with
/// z the distance in front of the camera.
class Camera : public Component {
public:
    /// Half the height of the view in world units.
    float orthographicSize = 5.0f;
    /// What the screen is cleared to before the world is drawn.
    Color backgroundColor = Color::Hex(0x314D79);

    /// The camera the world is drawn through: the first enabled one on an active object tagged
    /// "MainCamera", else the first enabled one; nullptr when there is none.
    static Camera* main();

    /// Width over height of the simulated screen.
    float aspect() const;
    /// World units per screen pixel.
    float unitsPerPixel() const;
    /// The world rectangle in view (x, y its bottom-left corner, y up).
    RectF worldView() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// A world point as top-left pixels (y down), as the renderer draws.
    Vector2 WorldToPixel(Vector3 world) const;
};

}  // namespace tw
