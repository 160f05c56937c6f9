#include "run/AutoPlayer.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/InputManager.h"
#include "run/PlayerController.h"

namespace tw {
namespace {

/// Frames between the end of a gesture and the next look at the player: one for the recogniser to
/// read the lifted finger, one for the move it made to show, whatever the update order.
constexpr int kSettleFrames = 2;
/// Seconds after asking for the next match before saying that it does not come.
constexpr float kStuckWarning = 10.0f;

bool IsMove(MoveCode code) { return code == kMoveWalk || code == kMoveJump || code == kMoveCrouch; }

}  // namespace

void AutoPlayer::Awake() { DontDestroyOnLoad(gameObject()); }

MoveCode AutoPlayer::WrongMoveFor(MoveCode required, int pick) {
    const bool second = pick != 0;
    switch (required) {
        case kMoveWalk: return second ? kMoveCrouch : kMoveJump;
        case kMoveJump: return second ? kMoveCrouch : kMoveWalk;
        default: return second ? kMoveJump : kMoveWalk;
    }
}

void AutoPlayer::Update() {
    // A touch that is down is always lifted, even when the match ended meanwhile: a finger left
    // on the screen would swallow the next match's first touch.
    if (TickGesture()) return;
    if (m_settleFrames > 0) {
        --m_settleFrames;
        return;
    }

    GameManager* match = GameManager::instance.get();
    if (!match) return;  // no match scene (yet)
    if (m_match.get() != match) BeginMatch(*match);
    if (m_retryAsked) {
        if (!m_warnedStuck && Time::unscaledTime() - m_retryTime > kStuckWarning) {
            Log::Warning("autoplay: the next match has not started " + std::to_string(kStuckWarning) +
                         " s after the retry");
            m_warnedStuck = true;
        }
        return;
    }

    if (!m_player) {
        if (GameObject* object = GameObject::Find("Player"))
            m_player = Ref<PlayerController>(object->GetComponent<PlayerController>());
        if (!m_player) return;
    }
    PlayerController& player = *m_player;

    if (!player.ControlActive) {
        if (!m_ended) {
            m_ended = true;
            m_endTime = Time::unscaledTime();
        }
        if (ReadyToRetry(*match)) FinishMatch(*match);
        return;
    }

    if (!m_input) m_input = Ref<InputManager>(FindObjectOfType<InputManager>());
    if (!m_input || !m_input->inputEnabled) return;
    if (player.moving || match->Paused || !IsMove(player.keyToPress)) return;
    if (moveDelay > 0.0f) {
        const double now = Time::time();
        if (m_nextMoveAt < 0.0) m_nextMoveAt = now + NextWait();
        if (now < m_nextMoveAt) return;
        // Paced from this move's start, so the bot makes one move every moveDelay on average.
        m_nextMoveAt = now + NextWait();
    }

    StartGesture(ChooseMove(player.keyToPress, match->score), *m_input);
    TickGesture();
}

void AutoPlayer::BeginMatch(GameManager& match) {
    m_match = Ref<GameManager>(&match);
    m_player.reset();
    m_input.reset();
    m_ended = false;
    m_nextMoveAt = -1.0;
    m_retryAsked = false;
    m_warnedStuck = false;
}

double AutoPlayer::NextWait() {
    const float spread = moveDelay * std::clamp(moveDelaySpread, 0.0f, 1.0f);
    return static_cast<double>(pace.Range(moveDelay - spread, moveDelay + spread));
}

MoveCode AutoPlayer::ChooseMove(MoveCode required, int score) {
    const bool overSteps = maxSteps > 0 && score >= maxSteps;
    // Only an error rate strictly between 0 and 1 draws, so a faultless bot leaves the generator's
    // sequence (and with it the track) as a person would.
    bool wrong = overSteps || errorRate >= 1.0f;
    if (!wrong && errorRate > 0.0f) wrong = Random::Value() < errorRate;
    if (!wrong) return required;
    ++wrongMoves;
    return WrongMoveFor(required, Random::Range(0, 2));
}

void AutoPlayer::StartGesture(MoveCode move, const InputManager& input) {
    // Mid-screen, well inside the band the recogniser reads and away from the corner buttons.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Vector2 centre{w * 0.5f, h * 0.5f};
    // Well past the shortest swipe, and straight up or down so that it is mainly vertical.
    const float half = std::max(input.minSwipeDist * 1.5f, h * 0.1f);
    Gesture gesture{move, centre, centre};
    if (move == kMoveJump) {
        gesture.from.y -= half;
        gesture.to.y += half;
    } else if (move == kMoveCrouch) {
        gesture.from.y += half;
        gesture.to.y -= half;
    }
    m_gesture = gesture;
    ++movesMade;
}

bool AutoPlayer::TickGesture() {
    if (!m_gesture) return false;
    Gesture& g = *m_gesture;
    // A tap goes down and up a frame later; a swipe goes down, moves once and is lifted the frame
    // after, two frames in all, far below any swipe time limit.
    const int liftStep = g.move == kMoveWalk ? 1 : 2;
    if (g.step == 0) {
        Input::QueueTouch(kFingerId, TouchPhase::Began, g.from);
    } else if (g.step < liftStep) {
        Input::QueueTouch(kFingerId, TouchPhase::Moved, g.to);
    } else {
        Input::QueueTouch(kFingerId, TouchPhase::Ended, g.to);
        m_gesture.reset();
        m_settleFrames = kSettleFrames;
        return true;
    }
    ++g.step;
    return true;
}

bool AutoPlayer::ReadyToRetry(const GameManager& match) const {
    // The end routine writes the record over its frames: never leave before it is done.
    if (match.IsRoutineRunning("StopGame")) return false;
    const HUDManager* hud = HUDManager::instance.get();
    const bool menuUp = hud && hud->fadeBackground && hud->fadeBackground->activeInHierarchy();
    return menuUp || Time::unscaledTime() - m_endTime >= retryDelay;
}

void AutoPlayer::FinishMatch(GameManager& match) {
    ++matchesPlayed;
    steps += match.score;
    lastMatchScore = match.score;
    if (onMatchOver) onMatchOver(match);
    m_retryAsked = true;
    m_retryTime = Time::unscaledTime();
    if (maxMatches > 0 && matchesPlayed >= maxMatches) {
        Engine::Current().Quit();
        return;
    }
    match.ResetGame();
}

}  // namespace tw
