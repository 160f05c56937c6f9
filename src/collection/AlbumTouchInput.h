#pragma once
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace tw {

class AlbumManager;
class PageManager;

/// Reads the first finger on the album: a horizontal drag starts a page turn, a short tap outside the
/// top and bottom strips closes the sticker pop-up, and the finger's place is kept as turn progress.
///
/// Lives on the PageManager's object (added before it). `offset` is scene data (0.18 with the page manager's
/// xOffset of 1.55: the share of the width left unused at each side); the page manager narrows it on wide screens. `albumManager` is
/// set through PageManager::SetAlbumManager; the tap calls its StartPopDown().
class AlbumTouchInput : public Component {
public:
    float minSwipeValue = 15.0f;
    float tanDivider = 4.0f;
    float offset = 0.18f;
    float progress = 0.0f;
    float pageAngle = 15.0f;
    Vector2 startPos;
    Vector2 endPos;
    float minSwipeDist = 0.0f;
    float tapDistance = 0.0f;
    Ref<PageManager> pageManager;
    Ref<AlbumManager> albumManager;

    void Start() override;
    void Update() override;

    void TryTap();
    void Tap();
    void TrySwipe(const Touch& touch);
    void UpdateProgress(const Touch& touch);
    float GetDiagonalOffset(float touchPosY) const;
    static float ChangeRange(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }

    void SetOffset(float value) { offset = value; }
    float GetOffset() const { return offset; }
    float GetProgress() const { return progress; }
};

}  // namespace tw
