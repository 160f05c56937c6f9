#pragma once
#include "run/PlayerController.h"

namespace tw {

/// The player of the guided first play. It is the match's player with three differences: while a
/// lesson waits (no control) the move the lesson asks for answers it, wrong moves are forgiven for
/// the first 30 moves, and the moves that end a lesson are reported to the tutorial's guide. It is
/// found where the match's player is (GetComponent<PlayerController> on "Player"), so the pickups
/// and obstacles recognise it without knowing about it. There is no continue in the tutorial.
class TutorialPlayerController : public PlayerController {
public:
    /// Moves up to this count are forgiven when wrong.
    static constexpr int kForgivenMoves = 30;
    /// Counts (before the move) at which the walk, jump and crouch lessons are done.
    static constexpr int kWalkLessonDone = 10;
    static constexpr int kJumpLessonDone = 15;
    static constexpr int kCrouchLessonDone = 25;

    int getNsteps() const { return nSteps; }

protected:
    void MoveWithoutControl() override;
    bool CountsRunsDuringArc() const override { return false; }
    bool ForgivesWrongMove() const override { return nSteps <= kForgivenMoves; }
    /// During the guided part the guide shows the hint for the move asked for again.
    void WrongMoveForgiven() override;
    void PlayDeathSound() override {}
    void AfterNextMove(int countBefore) override;
};

}  // namespace tw
