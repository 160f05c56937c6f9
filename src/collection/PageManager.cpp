/*
 * Runs the album's page turns, automatic or under a finger, and leaves the movement of the two
 * pages involved to their PageSwipers. A turn sets `turning`, switches the neighbour on and starts
 * a routine on both pages; these end in EndTurning, which switches off the page out of view and
 * clears `turning`. A drag first feeds both pages one shared progress frame by frame, then has the
 * same routines finish or undo the turn. Progress falls toward the next page and rises toward the
 * previous one.
 */
#include "collection/PageManager.h"

#include <algorithm>

#include "collection/AlbumManager.h"
#include "collection/AlbumTouchInput.h"
#include "collection/PageSwiper.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "frontend/SceneLoader.h"

namespace tw {

Ref<PageManager> PageManager::instance;

namespace {
/// The height over width of a 9:16 screen, the shape the turn's tuning is made for.
constexpr float kTallRatio = 1.7777778f;
}  // namespace

void PageManager::Awake() {
    if (!ClaimInstance(instance, *this, false)) return;
    touchInput = GetComponent<AlbumTouchInput>();
    // The scene's values are kept before FitTurn narrows them, so that each fit starts from them
    // and the reductions do not add up over several screen changes.
    m_builtXOffset = xOffset;
    if (touchInput) m_builtTouchOffset = touchInput->offset;
    if (pageOverlay) m_builtOverlayPlace = RectTransform::Of(*pageOverlay).anchoredPosition();
    FitTurn();
}

void PageManager::FitTurn() {
    if (pageOverlay) {
        RectTransform::Of(*pageOverlay).SetAnchoredPosition(m_builtOverlayPlace);
        initialOverlayPos = PlacedWorldPosition(*pageOverlay);
    }
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    screenSize = width * 0.5f;
    xOffset = m_builtXOffset;
    if (touchInput) touchInput->offset = m_builtTouchOffset;
    // Wider screens slide less, so the pages keep to the finger.
    const float x = (kTallRatio - height / width) * 0.65f;
    // On a 1200 x 1600 screen x is (1.7778 - 1.3333) * 0.65, about 0.289: an xOffset of 1.55
    // becomes about 1.26 and the touch offset drops by about 0.029. On screens taller than 9:16 x
    // is negative and the tuning stays as built.
    if (x > 0.0f) {
        xOffset -= x;
        if (touchInput) touchInput->offset -= x / 10.0f;
    }
}

void PageManager::FitToScreen() {
    StopRoutine("TurningLeftRoutine");
    StopRoutine("TurningRightRoutine");
    turning = false;
    turningInput = false;
    currentPage = 0;
    FitTurn();
}

PageSwiper* PageManager::PageAt(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return gameObject().GetChild(index).GetComponent<PageSwiper>();
}

void PageManager::SetAlbumManager(AlbumManager* am) {
    albumManager = am;
    if (touchInput) touchInput->albumManager = am;
}

bool PageManager::ThereIsNextPage(int increment) const {
    const int page = currentPage + increment;
    return page >= 0 && page < pageCount();
}

// Leaves `turning` out, unlike canTurnLeft, because TurnRightRoutine asks this while its turn is
// still under way, to decide whether the overlay settles on the right.
bool PageManager::canTurnRight() const { return currentPage + 1 < pageCount(); }

bool PageManager::canTurnLeft() const { return !turning && currentPage >= 1; }

bool PageManager::PopUpBusy() const {
    return albumManager && (albumManager->isPopping || albumManager->stickerIsPopped);
}

bool PageManager::CanSwipe() const { return !turning && !PopUpBusy(); }

void PageManager::EndTurning(bool right) {
    // Relies on `currentPage` being settled before the routines end. After a completed turn from 1
    // to 2, `right` is true and page 1 goes off. When a drag from 1 to 2 falls back, the pages run
    // left, `currentPage` is still 1 and page 2 goes off.
    const int left = right ? currentPage - 1 : currentPage + 1;
    if (left >= 0 && left < pageCount()) gameObject().GetChild(left).SetActive(false);
    turning = false;
}

void PageManager::UpdateOverlay(float progress) {
    overlayOffset = (2.0f * progress - 1.0f) * xOffset * screenSize;
    if (pageOverlay)
        pageOverlay->transform().SetPosition({initialOverlayPos.x + overlayOffset, initialOverlayPos.y, 0.0f});
}

void PageManager::NextPageAuto() {
    PageSwiper* current = PageAt(currentPage);
    PageSwiper* next = PageAt(currentPage + 1);
    if (!current || !next) return;
    turning = true;
    next->gameObject().SetActive(true);
    // The leaving page gets `mask_inv`, opaque left of the edge, and the arriving one `mask`,
    // opaque right of it. Both start at progress 1 with the same speed, so together they cover the
    // screen throughout.
    current->AutoTurnRight(autoTurnSpeed, false, 1.0f);
    next->AutoTurnRight(autoTurnSpeed, true, 1.0f);
    currentPage += 1;
}

void PageManager::PreviousPageAuto() {
    if (turning) return;
    PageSwiper* current = PageAt(currentPage);
    PageSwiper* previous = PageAt(currentPage - 1);
    if (!current || !previous) return;
    turning = true;
    previous->gameObject().SetActive(true);
    current->AutoTurnLeft(autoTurnSpeed, false, 0.0f);
    previous->AutoTurnLeft(autoTurnSpeed, true, 0.0f);
    currentPage -= 1;
}

bool PageManager::DragAllowed(int increment) const {
    if (turning || PopUpBusy()) return false;
    if (SceneLoader::instance && SceneLoader::instance->loadingScene) return false;
    return PageAt(currentPage) && PageAt(currentPage + increment);
}

void PageManager::StartTurningLeft() {
    if (DragAllowed(-1)) StartRoutine("TurningLeftRoutine", TurningLeftRoutine());
}

void PageManager::StartTurningRight() {
    if (DragAllowed(1)) StartRoutine("TurningRightRoutine", TurningRightRoutine());
}

namespace {
/// The finger's place as turn progress, kept within a turn.
float FingerProgress(const Ref<AlbumTouchInput>& touch, float fallback) {
    return touch ? std::clamp(touch->GetProgress(), 0.0f, 1.0f) : fallback;
}
}  // namespace

Routine PageManager::TurningLeftRoutine() { co_await Drag(-1); }

Routine PageManager::TurningRightRoutine() { co_await Drag(1); }

// A drag toward the previous page (-1) raises the progress from 0 as the finger moves right; toward the
// next page (+1) it lowers it from 1 as the finger moves left.
Routine PageManager::Drag(int increment) {
    const bool toPrevious = increment < 0;
    const int from = currentPage;
    const int to = currentPage + increment;
    const float rest = toPrevious ? 0.0f : 1.0f;
    turnProgress = rest;
    turning = true;
    turningInput = true;
    PageAt(to)->gameObject().SetActive(true);
    // Whichever way the drag goes, the page with the lower index gets `mask_inv` and the other
    // `mask`, matching the automatic turns.
    PageAt(from)->SetupTurn(!toPrevious);
    PageAt(to)->SetupTurn(toPrevious);
    float shown = rest;
    turnProgress = FingerProgress(touchInput, turnProgress);
    auto behind = [toPrevious](float s, float target) { return toPrevious ? s < target : s > target; };
    // The pages first catch up with the finger at catchUpSpeed, then follow it, until it lifts (and,
    // lifted early, until they have caught up).
    bool caught = false;
    bool lifted = false;
    for (;;) {
        if (!caught && behind(shown, turnProgress)) {
            // With catchUpSpeed 2 and a frame of 0.02, each step is 0.04, so a finger resting at
            // 0.3 is reached from 0 on the eighth step.
            const float step = Time::deltaTime() * catchUpSpeed;
            shown = toPrevious ? std::min(shown + step, turnProgress) : std::max(shown - step, turnProgress);
        } else {
            caught = true;
            shown = turnProgress;
        }
        for (PageSwiper* page : {PageAt(from), PageAt(to)})
            if (page) page->UpdateTurning(shown);
        co_await NextFrame{};
        if (!lifted) {
            turnProgress = FingerProgress(touchInput, turnProgress);
            lifted = !turningInput;
        }
        if (lifted && (caught || !behind(shown, turnProgress))) break;
    }
    PageSwiper* current = PageAt(from);
    PageSwiper* reached = PageAt(to);
    if (current && reached) {
        const bool completes = toPrevious ? turnProgress > percentToTurn : turnProgress < 1.0f - percentToTurn;
        // Completing keeps going the drag's way; falling back runs the other way with the masks kept.
        const bool rising = toPrevious == completes;
        // With percentToTurn 0.3, a drag toward the next page completes below 0.7. Released at 0.8
        // it falls back, so `rising` is true and both pages run up to 1. The flag passed is true
        // for the page that ends in view, which leaves both masks as SetupTurn chose them.
        if (rising) {
            current->AutoTurnLeft(autoTurnSpeed, !completes, turnProgress);
            reached->AutoTurnLeft(autoTurnSpeed, completes, turnProgress);
        } else {
            current->AutoTurnRight(autoTurnSpeed, !completes, turnProgress);
            reached->AutoTurnRight(autoTurnSpeed, completes, turnProgress);
        }
        if (completes) {
            currentPage = to;
            if (albumManager) {
                albumManager->UpdateArrows();
                albumManager->pageTurned();
            }
        }
    } else {
        // No page routine was started that would call EndTurning, so `turning` has to be cleared
        // here.
        turning = false;
    }
    turnProgress = 1.0f - rest;
    co_await NextFrame{};
}

}  // namespace tw
