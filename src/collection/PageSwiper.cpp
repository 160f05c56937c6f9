/*
 * Moves one album page's mask along x and holds its children still, so that the page is uncovered
 * or covered by the mask's slanted edge. Init measures the resting places that PositionUpdate
 * works from, so it has to run before any turn. `turnProgress` is the shared state: the page
 * manager sets it during a drag, and the turn routines take it to 1 or 0 before reporting to
 * EndTurning. MakePageMask draws the two matching mask pictures.
 */
#include "collection/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "collection/AlbumManager.h"
#include "collection/PageManager.h"
#include "engine/Bitmap.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "frontend/ReduceMotion.h"

namespace tw {

Vector3 PlacedWorldPosition(GameObject& object) {
    // The returned value is dropped on purpose: asking for it gets the element laid out, so the
    // world position read next is up to date.
    if (auto* element = object.GetComponent<RectTransform>()) element->anchoredPosition();
    return object.transform().position();
}

void PageSwiper::Init() {
    pageManager = PageManager::instance;
    initialPos = PlacedWorldPosition(gameObject());
    if (gameObject().childCount() >= 2) {
        pageBackground = gameObject().GetChild(0);
        pageContainer = gameObject().GetChild(1);
        initialPageContainerPos = PlacedWorldPosition(*pageContainer) + Vector3{0.0f, 14.0f, 0.0f};
        initialPageBackgroundPos = PlacedWorldPosition(*pageBackground);
    }
    screenSize = static_cast<float>(Screen::width()) * 0.5f;
    // A copy taken once: when the page manager fits its xOffset to another screen, this page
    // follows only after another Init.
    if (pageManager) xOffset = pageManager->xOffset;
    PositionUpdate();
}

void PageSwiper::PositionUpdate() {
    localOffset = screenSize * xOffset * (2.0f * turnProgress - 1.0f);
    transform().SetPosition({initialPos.x + localOffset, initialPos.y, 0.0f});
    // The children move with the page, so they are put back after it. At width 1080 and xOffset
    // 1.55 the page itself goes from -837 at progress 0 to +837 at 1.
    if (pageContainer) pageContainer->transform().SetPosition(initialPageContainerPos);
    if (pageBackground) pageBackground->transform().SetPosition(initialPageBackgroundPos);
    if (pageManager) pageManager->UpdateOverlay(turnProgress);
}

void PageSwiper::ShowMask(const std::shared_ptr<const Sprite>& sprite) {
    if (auto* image = GetComponent<Image>()) image->sprite = sprite;
}

void PageSwiper::SetupTurn(bool inv) { ShowMask(inv ? mask_inv : mask); }

void PageSwiper::PlayPageSound() {
    if (pageManager && pageManager->albumManager) pageManager->albumManager->pageTurned();
}

Routine PageSwiper::TurnLeftRoutine(float speed, bool inv, float startingTurnProgress) {
    turnProgress = startingTurnProgress;
    ShowMask(inv ? mask_inv : mask);
    PlayPageSound();
    if (ReduceMotion::On()) {
        // Lands at once, yet ends a frame later as a moving turn does: the page manager finishes its
        // own bookkeeping after starting the turn.
        turnProgress = 1.0f;
        PositionUpdate();
        co_await NextFrame{};
    }
    while (turnProgress < 1.0f) {
        turnProgress = std::min(turnProgress + Time::deltaTime() * speed * 0.88f, 1.0f);
        PositionUpdate();
        co_await NextFrame{};
    }
    turnProgress = 1.0f;
    PositionUpdate();
    if (pageManager) pageManager->EndTurning(false);
    co_await NextFrame{};
}

Routine PageSwiper::TurnRightRoutine(float speed, bool inv, float startingTurnProgress) {
    turnProgress = startingTurnProgress;
    // The choice is the reverse of TurnLeftRoutine's, so that `inv` marks the page that ends in
    // view both ways: `mask` shows a page fully at progress 0, where this turn ends, and
    // `mask_inv` at 1, where the other does.
    ShowMask(inv ? mask : mask_inv);
    PlayPageSound();
    if (ReduceMotion::On()) {
        turnProgress = 0.0f;
        PositionUpdate();
        co_await NextFrame{};
    }
    while (turnProgress > 0.0f) {
        turnProgress = std::max(turnProgress - Time::deltaTime() * speed * 1.1f, 0.0f);
        PositionUpdate();
        co_await NextFrame{};
    }
    PositionUpdate();
    if (pageManager && pageManager->canTurnRight() && !ReduceMotion::On()) {
        // The overlay overshoots and settles back on its own, the pages already in place.
        turnProgress = 1.2f;
        // Here `turnProgress` drives the overlay alone. PositionUpdate must not be called until it
        // is back at 0, or the page would jump to the far end of its slide. At speed 2 it falls
        // 1.8 a second, so settling takes about 0.11 seconds.
        while (turnProgress > 1.0f) {
            turnProgress = std::max(turnProgress - Time::deltaTime() * speed * 0.9f, 1.0f);
            if (pageManager) pageManager->UpdateOverlay(turnProgress);
            co_await NextFrame{};
        }
        turnProgress = 0.0f;
    }
    if (pageManager && pageManager->canTurnRight()) pageManager->UpdateOverlay(1.0f);
    if (pageManager) pageManager->EndTurning(true);
    co_await NextFrame{};
}

namespace {
constexpr const char* kTurnLeft = "TurnLeftRoutine";
constexpr const char* kTurnRight = "TurnRightRoutine";
}  // namespace

// One turn at a time on a page: a new one replaces whatever the page was still doing.
void PageSwiper::AutoTurnLeft(float speed, bool inv, float startingTurnProgress) {
    StopRoutine(kTurnLeft);
    StopRoutine(kTurnRight);
    StartRoutine(kTurnLeft, TurnLeftRoutine(speed, inv, startingTurnProgress));
}

void PageSwiper::AutoTurnRight(float speed, bool inv, float startingTurnProgress) {
    StopRoutine(kTurnLeft);
    StopRoutine(kTurnRight);
    StartRoutine(kTurnRight, TurnRightRoutine(speed, inv, startingTurnProgress));
}

bool PageSwiper::IsAutoTurning() const { return IsRoutineRunning(kTurnLeft) || IsRoutineRunning(kTurnRight); }

std::shared_ptr<const Sprite> MakePageMask(bool inv, int width, int height, float leanShare) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(width, height, inv ? "page_mask_inv" : "page_mask"));
    const float w = static_cast<float>(width);
    for (int y = 0; y < height; ++y) {
        // Rows run top to bottom; the edge is furthest right at the top.
        const float up = 0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        // For a width of 300 and a leanShare of 0.2, the edge runs from about 180 in the top row
        // to about 120 in the bottom one.
        const float edge = w * (0.5f + leanShare * up);
        for (int x = 0; x < width; ++x) {
            const float centre = static_cast<float>(x) + 0.5f;
            // Testing pixel centres with < and >= makes each pixel opaque in exactly one of the
            // two pictures, so two turning pages neither overlap nor leave a gap.
            const bool opaque = inv ? centre < edge : centre >= edge;
            bitmap->SetPixel(x, y, opaque ? Color::white() : Color{1.0f, 1.0f, 1.0f, 0.0f});
        }
    }
    return Sprite::Create(std::move(bitmap));
}

}  // namespace tw
