/*
 * Turns the first finger's movement into album commands, once a frame. A short touch closes the
 * pop-up, a mostly horizontal drag starts a page turn, and the finger's place becomes a progress
 * value. startPos, taken when the finger lands, is the base both the tap and the swipe measure
 * from.
 */
#include "collection/AlbumTouchInput.h"

#include <cmath>

#include "collection/AlbumManager.h"
#include "collection/PageManager.h"
#include "engine/Screen.h"

namespace tw {

void AlbumTouchInput::Start() {
    // A fraction of the screen height, so the gesture feels alike on different resolutions: 1920 /
    // 15 gives 128 pixels.
    minSwipeDist = static_cast<float>(Screen::height()) / minSwipeValue;
    pageManager = GetComponent<PageManager>();
    if (pageManager) {
        pageAngle = static_cast<float>(pageManager->GetPageAngle());
        if (!albumManager) albumManager = pageManager->albumManager;
    }
}

void AlbumTouchInput::Update() {
    if (Input::touchCount() < 1) return;
    const Touch& touch = Input::GetTouch(0);
    const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.phase == TouchPhase::Began) startPos = touch.position;
    if (lifted && pageManager) pageManager->ReleaseInput();
    if (touch.phase == TouchPhase::Ended) {
        endPos = touch.position;
        TryTap();
    }
    // Progress comes before the swipe test, so a turn started in this frame already finds the
    // finger's current place.
    UpdateProgress(touch);
    TrySwipe(touch);
    // A flick that crosses the threshold only as it lifts still turns (or falls back) on its own.
    if (lifted && pageManager) pageManager->ReleaseInput();
}

void AlbumTouchInput::TryTap() {
    tapDistance = (endPos - startPos).magnitude();
    // Integer division: a height of 1920 accepts taps that began between 48 and 1872.
    const int height = Screen::height();
    const float y = startPos.y;
    if (tapDistance < minSwipeDist && y > static_cast<float>(height / 40) &&
        y < static_cast<float>(39 * height / 40))
        Tap();
}

void AlbumTouchInput::Tap() {
    if (!albumManager && pageManager) albumManager = pageManager->albumManager;
    if (albumManager) albumManager->StartPopDown();
}

void AlbumTouchInput::TrySwipe(const Touch& touch) {
    if (!pageManager || pageManager->IsTurning()) return;
    const Vector2 delta = touch.position - startPos;
    if (delta.magnitude() > minSwipeDist && std::fabs(delta.y) < std::fabs(delta.x)) {
        if (delta.x > 0.0f)
            pageManager->StartTurningLeft();
        else
            pageManager->StartTurningRight();
    }
}

void AlbumTouchInput::UpdateProgress(const Touch& touch) {
    const float d = GetDiagonalOffset(touch.position.y);
    // With offset 0.18 and no lean, x from 0 to the full width maps to 0.18 to 0.82, and the
    // middle stays at 0.5.
    progress = offset + (touch.position.x / static_cast<float>(Screen::width()) + d) * (1.0f - 2.0f * offset);
}

float AlbumTouchInput::GetDiagonalOffset(float touchPosY) const {
    // The angle is taken as radians on purpose: tan(15) is about -0.856, the lean the page edge has.
    const float t = std::tan(pageAngle);
    const float height = static_cast<float>(Screen::height());
    // Zero at mid-height, with opposite signs on either side: at the full height, -0.856 * 0.5 / 4
    // is about -0.107.
    float v = t * std::fabs(touchPosY - height / 2.0f) / height;
    if (touchPosY < height / 2.0f) v = -v;
    return v / tanDivider;
}

}  // namespace tw
