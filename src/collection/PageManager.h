#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace tw {

class AlbumManager;
class AlbumTouchInput;
class PageSwiper;

/// Turns the album's pages: automatic turns for the arrows, drags that follow the finger, and the
/// overlay that slides with the turn.
///
/// Scene layout it expects:
/// - Its object is the parent of every page, in page order (AlbumManager creates them under it), and
///   also carries an AlbumTouchInput. Add the AlbumTouchInput before this component: Awake looks it up
///   to narrow its `offset` on wide screens.
/// - Each page carries a PageSwiper (see PageSwiper.h for the page's own layout). Only the page shown
///   (and during a turn its neighbour) is active.
/// - `pageOverlay`: a separate object (not a page) that slides with the turn: it sits at
///   `initialOverlayPos` + (2p - 1) * xOffset * screenSize along x, i.e. it follows the page edge when
///   placed at the middle of the screen. A narrow shading strip works; it rests off screen at p = 1.
/// - Tuning from the scene: `percentToTurn` (0.3), `xOffset` (the share of half the screen width the page
///   mask slides each way). A resting page covers the screen only while xOffset stays above 1 + the
///   edge's lean (0.214) after Awake takes its share off on wide screens (0.29 on 4:3): 1.55 does, and
///   with the touch reader's `offset` at 0.18 the edge keeps to the finger (xOffset * (1 - 2 offset) = 1).
///   Set them before the object wakes (scene builders build inactive), as Awake adjusts them.
///
/// It registers itself as `instance` in Awake, so the album builder (whose Start calls PageSwiper::Init
/// on every page) always finds it. From the album manager it reads `isPopping` and `stickerIsPopped`,
/// and calls `UpdateArrows()` and `pageTurned()` after a completed drag. A drag is refused while
/// SceneLoader::instance->loadingScene is set.
class PageManager : public Component {
public:
    static Ref<PageManager> instance;

    float autoTurnSpeed = 2.0f;
    float catchUpSpeed = 2.0f;
    float turnProgress = 0.0f;
    float percentToTurn = 0.3f;
    float xOffset = 1.55f;
    Ref<GameObject> pageOverlay;
    Vector3 initialOverlayPos;
    float overlayOffset = 0.0f;
    Ref<AlbumManager> albumManager;
    int currentPage = 0;
    bool turning = false;
    Ref<AlbumTouchInput> touchInput;
    bool turningInput = false;
    int pageAngle = 15;
    float screenSize = 0.0f;

    void Awake() override;
    /// Fits the turn to the screen of the moment (its slide, the touch reader's margin, the overlay's
    /// resting place) and puts the first page in view, no turn under way: for pages built anew.
    void FitToScreen();

    void NextPageAuto();
    void PreviousPageAuto();
    void StartTurningLeft();
    void StartTurningRight();
    bool ThereIsNextPage(int increment) const;
    bool canTurnRight() const;
    bool canTurnLeft() const;
    bool CanSwipe() const;
    void EndTurning(bool right);
    void UpdateOverlay(float progress);
    void ReleaseInput() { turningInput = false; }

    float GetOffset() const { return xOffset; }
    /// Also hands the album manager to the touch reader on this object.
    void SetAlbumManager(AlbumManager* am);
    int GetCurrentPage() const { return currentPage; }
    bool IsTurning() const { return turning; }
    int GetPageAngle() const { return pageAngle; }

    int pageCount() const { return gameObject().childCount(); }
    /// The PageSwiper of page `index`, or nullptr when there is none.
    PageSwiper* PageAt(int index) const;

private:
    /// The scene's tuning before any screen took its share off, and the overlay's place as built.
    float m_builtXOffset = 0.0f;
    float m_builtTouchOffset = 0.0f;
    Vector2 m_builtOverlayPlace;

    void FitTurn();
    Routine TurningLeftRoutine();
    Routine TurningRightRoutine();
    Routine Drag(int increment);
    /// Whether a drag may start now toward the page `increment` away.
    bool DragAllowed(int increment) const;
    bool PopUpBusy() const;
};

}  // namespace tw
