#pragma once
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/RandomStream.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "run/MoveCode.h"

namespace tw {

class GameManager;
class InputManager;
class PlayerController;

/// A bot that plays matches (`--autoplay`, soak tests, benchmarks). Whenever the match waits for a
/// move it touches the screen the way a person would, through the match's own touch recogniser: a tap
/// for a walk, a quick vertical swipe for a jump or a crouch. Now and then, by `errorRate`, it makes a
/// wrong move instead. Once a match is over and the game-over menu is up it plays again, like the
/// menu's retry button, until `maxMatches` have been played, then asks the engine to quit.
/// Lives in the persistent scene, so it outlasts every match scene.
class AutoPlayer : public Component {
public:
    /// The bot's own finger (the mouse is 0, real fingers count up from 1, the desktop keys use 90).
    static constexpr int kFingerId = 91;

    /// Chance, 0..1, that a move is a wrong one.
    float errorRate = 0.0f;
    /// Matches to play before quitting; 0 plays on for ever.
    int maxMatches = 0;
    /// Accepted moves per match after which the bot fails on purpose; 0 never does.
    int maxSteps = 0;
    /// Mean seconds from one move to the next (game time), like a person of that speed; 0 moves as soon
    /// as the match lets it. Each wait is drawn within `moveDelaySpread` of the mean (a share of it).
    float moveDelay = 0.0f;
    float moveDelaySpread = 0.2f;
    /// The bot's own pace generator, apart from the match's and the shared one.
    RandomStream pace{1u};
    /// Seconds after a death after which the bot retries even when no game-over menu has come up.
    float retryDelay = 3.0f;
    /// Called once per finished match, with its manager, before the retry (or the quit).
    std::function<void(const GameManager&)> onMatchOver;

    /// Matches that have ended.
    int matchesPlayed = 0;
    /// Accepted moves over every ended match.
    int steps = 0;
    /// Gestures made, and how many of them were wrong on purpose.
    int movesMade = 0;
    int wrongMoves = 0;
    /// Score of the last ended match.
    int lastMatchScore = 0;

    /// Moves its object to the persistent scene.
    void Awake() override;
    void Update() override;

    /// The move that fails where `required` is needed: one of the other two, chosen by `pick` (0 or 1).
    static MoveCode WrongMoveFor(MoveCode required, int pick);

private:
    /// A gesture being played, one touch event per frame.
    struct Gesture {
        MoveCode move;
        Vector2 from;
        Vector2 to;
        int step = 0;
    };

    /// Forgets everything about the previous match.
    void BeginMatch(GameManager& match);
    /// Queues this frame's touch event of the gesture in progress; true while one is in progress.
    bool TickGesture();
    void StartGesture(MoveCode move, const InputManager& input);
    /// Seconds to the next move: `moveDelay` give or take its spread.
    double NextWait();
    /// The move to make now where `required` is needed.
    MoveCode ChooseMove(MoveCode required, int score);
    /// The end of the match has been written and the game-over menu is up (or it is overdue).
    bool ReadyToRetry(const GameManager& match) const;
    void FinishMatch(GameManager& match);

    Ref<GameManager> m_match;
    Ref<PlayerController> m_player;
    Ref<InputManager> m_input;
    std::optional<Gesture> m_gesture;
    /// Frames to wait after a gesture ended, so that the move it made shows (the player starts moving).
    int m_settleFrames = 0;
    bool m_ended = false;
    float m_endTime = 0.0f;
    bool m_retryAsked = false;
    float m_retryTime = 0.0f;
    bool m_warnedStuck = false;
    /// When the next move may start (game time); below 0 until the first move of a match is due.
    double m_nextMoveAt = -1.0;
};

}  // namespace tw
