#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Vector3.h"

namespace tw {

class PageManager;

/// One album page, drawn as a masked picture whose mask slides sideways while its content holds still,
/// so the page is covered or uncovered progressively as it turns.
///
/// Page layout it expects (the album builder's page template):
/// - The page object itself: an Image showing `mask` (the picture starts as `mask`; its raycastTarget
///   off, as it reaches far beyond the screen), a Mask with
///   `showMaskGraphic` off and `clipToSpriteShape` on, and this component. Its rectangle is centred on the
///   screen, as tall as the screen and at least (1 + xOffset) screen widths wide (3 widths is safe): only
///   the opaque part of the mask picture shows the page. Use MakePageMask for both pictures.
/// - Child 0: the page background image, filling the screen (its child 0 is the page title).
/// - Child 1: the container of the sticker slots, filling the screen.
/// Both children are put back at their own place on every update, so only the mask moves.
///
/// A resting page shows fully at turnProgress 0 with `mask` and at 1 with `mask_inv`. The album builder
/// sets the first page's turnProgress to 0; the others start at 1 and are placed by the turn that shows
/// them. Needs PageManager::instance when Init runs. Calls AlbumManager::pageTurned() (through the
/// page manager's `albumManager`) once at the start of each turn routine.
class PageSwiper : public Component {
public:
    float turnProgress = 1.0f;
    float xOffset = 0.0f;
    float localOffset = 0.0f;
    float screenSize = 0.0f;
    std::shared_ptr<const Sprite> mask;
    std::shared_ptr<const Sprite> mask_inv;
    Vector3 initialPos;
    Vector3 initialPageContainerPos;
    Vector3 initialPageBackgroundPos;
    Ref<GameObject> pageContainer;
    Ref<GameObject> pageBackground;
    Ref<PageManager> pageManager;

    void Init();
    void PositionUpdate();
    void SetupTurn(bool inv);

    /// Progress rises to 1 (toward the previous page), then the page manager's EndTurning(false).
    Routine TurnLeftRoutine(float speed, bool inv, float startingTurnProgress);
    /// Progress falls to 0 (toward the next page), the overlay settles, then EndTurning(true).
    Routine TurnRightRoutine(float speed, bool inv, float startingTurnProgress);
    void AutoTurnLeft(float speed, bool inv, float startingTurnProgress);
    void AutoTurnRight(float speed, bool inv, float startingTurnProgress);

    void UpdateTurning(float turningProgress) {
        SetTurning(turningProgress);
        PositionUpdate();
    }
    void SetTurning(float turningProgress) { turnProgress = turningProgress; }
    /// A turn routine of this page is running.
    bool IsAutoTurning() const;

private:
    void ShowMask(const std::shared_ptr<const Sprite>& sprite);
    void PlayPageSound();
};

/// The world position of an object, interface elements laid out first (their Transform follows their
/// anchors only once laid out).
Vector3 PlacedWorldPosition(GameObject& object);

/// A page mask picture `width` x `height`: opaque right of an edge through its middle (`mask`), or left
/// of it (`inv`, for `mask_inv`). The edge leans right toward the top by `leanShare` of the width over
/// the whole height, the slant the touch reader expects (see AlbumTouchInput::GetDiagonalOffset).
std::shared_ptr<const Sprite> MakePageMask(bool inv, int width, int height, float leanShare);

}  // namespace tw
