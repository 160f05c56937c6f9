// Matches played the way a person plays them (touches, keys, the pause button, a lost focus), at
// several frame rates, recorded, then re-played by the verifier in fresh games.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RandomStream.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "run/GameManager.h"
#include "run/InputManager.h"
#include "run/MatchReplay.h"
#include "run/PlayerController.h"
#include "run/Replay.h"
#include "scenes/ReplayRun.h"

namespace tw {
namespace {

// Every touch uses this one finger id, so the began, moved and ended events of a move read as a
// single gesture.
constexpr int kFinger = 5;
/// 0 as a frame length: every frame draws its own, from 1/200 s to 1/25 s.
constexpr double kJitter = 0.0;

/// How a scripted player plays one match.
struct Script {
    const char* name;
    // Length of one game frame in seconds. Record compares it with kJitter by exact equality, so a
    // jittery script must use that constant itself.
    double frameSeconds;
    MatchSetup setup;
    /// Correct moves before the match is ended on purpose.
    int moves;
    // Which kind of ending the player steers for once `moves` is reached; Time means it simply
    // stops moving.
    ReplayEnd endBy;
    /// Pause and resume by the back key, by the pause and continue buttons, and by losing the focus.
    bool pauses = false;
    /// Random moves at random moments (also during an arc), random pauses; `moves` and `endBy` unused.
    bool wild = false;
};

/// A finger and keys driven frame by frame: each step waits until the game clock reaches its moment.
class Player {
public:
    // The dice seed decides the gaps between moves and, for a wild script, the pauses and
    // mistakes, so a failing run can be repeated from its script and seed.
    Player(const Script& script, uint32_t dice) : m_script(script), m_dice(dice) {}

    /// Before each frame: the next touch or key of the plan, or a new plan.
    void BeforeFrame() {
        GameManager* gm = GameManager::instance.get();
        if (!gm || !gm->playerController) return;
        // Queued steps come before new decisions, and at most one runs per frame. Steps due at the
        // same moment therefore still land on successive frames, which gives a touch its began and
        // ended in different frames.
        if (!m_plan.empty()) {
            if (Time::time() < m_plan.front().at) return;
            // The action is moved out first because pop_front destroys the step that holds it.
            auto act = std::move(m_plan.front().act);
            m_plan.pop_front();
            act();
            return;
        }
        PlayerController& pc = *gm->playerController;
        // Looked up on each frame, since the object may not exist until the scene has loaded.
        GameObject* input = GameObject::Find("InputManager");
        if (!input || !input->GetComponent<InputManager>()->inputEnabled || !pc.ControlActive || gm->Paused) return;
        // Wild play branches off before the check for a running move, because it is meant to act
        // during an arc too.
        if (m_script.wild) return Wild(*gm, pc);
        if (pc.moving) return;
        const int done = gm->score;
        // A pause leaves the score unchanged, so the score it was made at is remembered. Without
        // that, the player at score 3 would pause again as soon as the plan ran empty and never
        // reach move 4.
        if (m_script.pauses && done != m_lastPauseAt && (done == 3 || done == 6 || done == 9)) {
            m_lastPauseAt = done;
            return Pause(done == 3 ? 0 : done == 6 ? 1 : 2);
        }
        if (done < m_script.moves) return Move(pc.keyToPress);
        // A wrong move gives the wanted ending only on a track step of the right kind. Until one
        // comes the right move is played, so the final score can exceed `moves`: with 12 moves, a
        // hole ending and two walks before the next jump, it ends at 14.
        switch (m_script.endBy) {
            case ReplayEnd::Time: return;  // the bar runs out
            case ReplayEnd::Hole: return Move(pc.keyToPress == kMoveJump ? kMoveWalk : pc.keyToPress);
            case ReplayEnd::Obstacle: return Move(pc.keyToPress == kMoveCrouch ? kMoveWalk : pc.keyToPress);
            case ReplayEnd::Step: return Move(pc.keyToPress == kMoveWalk ? kMoveJump : pc.keyToPress);
        }
    }

private:
    struct Step {
        float at;
        std::function<void()> act;
    };

    // The delay counts from the last queued step, or from now if the plan is empty. With nothing
    // queued at time 10, delays of 0, 0 and 1.3 give 10, 10 and 11.3. Delays are never negative,
    // so the queue stays in time order and only its front needs checking.
    void After(float seconds, std::function<void()> act) {
        const float from = m_plan.empty() ? Time::time() : m_plan.back().at;
        m_plan.push_back({from + seconds, std::move(act)});
    }

    // Centre of a named object as a touch point. The rectangle and the touches measure height from
    // opposite edges, hence the flip. A missing object gives a point outside the screen.
    static Vector2 PointOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        if (!object) return {-1.0f, -1.0f};
        const Vector2 c = RectTransform::Of(*object).screenRect().center();
        return {c.x, Screen::height() - c.y};
    }

    // The button is looked up when the touch is sent, not when it is planned, because the continue
    // button need not be there until the pause has opened. The name is kept as a bare pointer, so
    // it must outlive the plan, as string literals do.
    void Press(const char* button, float after) {
        After(after, [button] { Input::QueueTouch(kFinger, TouchPhase::Began, PointOf(button)); });
        After(0.0f, [button] { Input::QueueTouch(kFinger, TouchPhase::Ended, PointOf(button)); });
    }

    // Down and up are separate steps so that they fall in different frames.
    void Key(KeyCode key, float after) {
        After(after, [key] { Input::QueueKey(key, true); });
        After(0.0f, [key] { Input::QueueKey(key, false); });
    }

    /// One of the three ways to pause, and back.
    void Pause(int how) {
        if (how == 0) {
            Key(KeyCode::Escape, 0.0f);
            Key(KeyCode::Escape, 1.3f);  // the back key rests a second after each press
        } else if (how == 1) {
            Press("PauseButton", 0.0f);
            Press("ContinueButton", 0.9f);
        } else {
            // Focus is lost in one frame and regained in a later one; the plan then relies on the
            // back key, not on the returning focus, to resume the match.
            After(0.0f, [] { Engine::Current().SetApplicationFocus(false); });
            After(0.0f, [] { Engine::Current().SetApplicationFocus(true); });
            Key(KeyCode::Escape, 1.3f);
        }
        // An empty step keeps the plan occupied, so no move is decided until the match is running
        // again.
        After(1.2f, [] {});  // the match resumes 0.8 s after continue
    }

    void Move(MoveCode move) {
        // A jump drags up and a crouch drags down by 12% of the screen height; a walk is a tap
        // without a moved event. On a 1920 high screen the finger starts at 864 and ends at 1094.4
        // for a jump or 633.6 for a crouch.
        const Vector2 at{Screen::width() * 0.5f, Screen::height() * 0.45f};
        const Vector2 reach{0.0f, Screen::height() * 0.12f};
        const Vector2 to = move == kMoveJump ? at + reach : move == kMoveCrouch ? at - reach : at;
        After(0.0f, [at] { Input::QueueTouch(kFinger, TouchPhase::Began, at); });
        if (move != kMoveWalk) After(0.0f, [to] { Input::QueueTouch(kFinger, TouchPhase::Moved, to); });
        After(0.0f, [to] { Input::QueueTouch(kFinger, TouchPhase::Ended, to); });
        // A person's pause between moves, up to most of an arc.
        After(static_cast<float>(m_dice.Range(0, 40)) / 100.0f, [] {});
    }

    // Called on each frame that has no plan and takes input. Two rolls in a hundred pause; during
    // an arc, rolls 2 to 69 do nothing, so only about three frames in ten there start a move.
    void Wild(GameManager& gm, PlayerController& pc) {
        const int roll = m_dice.Range(0, 100);
        if (roll < 2) return Pause(m_dice.Range(0, 3));
        // Mostly right, now and then wrong, sometimes mid-arc.
        if (pc.moving && roll < 70) return;
        const MoveCode moves[] = {kMoveWalk, kMoveJump, kMoveCrouch};
        // The first five moves are always right, so a match gets going. After that three in a
        // hundred are drawn from all moves, the right one included, which makes about two in a
        // hundred wrong. Range excludes its upper bound, so the index stays within 0 to 2.
        Move(m_dice.Range(0, 100) < 97 || gm.score < 5 ? pc.keyToPress : moves[m_dice.Range(0, 3)]);
    }

    Script m_script;
    RandomStream m_dice;
    std::deque<Step> m_plan;
    // Score at which the last scripted pause was made; -1 matches none of the pausing scores.
    int m_lastPauseAt = -1;
};

/// Plays `script` in a fresh game and returns the match's replay.
std::optional<Replay> Record(const Script& script, uint32_t dice) {
    // A jittery script still needs a valid length to start the game with; the loop replaces it
    // before each frame.
    HeadlessMatch game(script.frameSeconds > 0.0 ? script.frameSeconds : 1.0 / 60.0);
    MatchReplay::StopPlaying();
    // Set before the scene is loaded, so that the match starts with the script's mode and seed.
    MatchSetup::Next() = script.setup;
    std::optional<Replay> recorded;
    // The handler writes to a local variable by reference, so it has to be removed before this
    // function returns.
    const int handler = MatchReplay::AddRecordedHandler([&](const Replay& replay) { recorded = replay; });
    SceneManager::LoadScene("Game");
    Player player(script, dice);
    // Frame lengths come from their own stream, so drawing them does not shift the player's dice.
    // Dice 11 seeds it with 87110.
    RandomStream frames(dice * 7919u + 1u);
    // A cap of 36000 frames, ten minutes of play at 60 frames a second, stops a match that never
    // ends; the result is then empty.
    for (int i = 0; i < 60 * 60 * 10 && !recorded; ++i) {
        if (script.frameSeconds == kJitter) game.engine().SetVirtualStep(1.0 / frames.Range(25, 201));
        // Input is queued before the frame runs, so that this frame can take it.
        player.BeforeFrame();
        game.engine().RunFrame();
    }
    MatchReplay::RemoveRecordedHandler(handler);
    // Cleared so that the next game does not inherit this setup.
    MatchSetup::Next() = {};
    return recorded;
}

bool Has(const Replay& replay, ReplayInput input) {
    for (const ReplayEvent& e : replay.events)
        if (e.input == input) return true;
    return false;
}

const MatchSetup kClassic{MatchMode::Classic, 4242, ""};
const MatchSetup kRush{MatchMode::Rush, 777, ""};
// The date stands here twice, once to derive the seed and once as the setup's date; change both
// together.
const MatchSetup kDaily{MatchMode::Daily, DailySeed("2027-01-04"), "2027-01-04"};

TEST(ReplayRun, EveryKindOfMatchReplaysToItsResultWhateverItsFrameRate) {
    // The trailing `true` turns the pauses on. Those scripts need at least 9 moves, or the pauses
    // at 3, 6 and 9 would not all happen and the check for each input would fail.
    const Script scripts[] = {
        {"classic at 60, hole", 1.0 / 60, kClassic, 12, ReplayEnd::Hole},
        {"classic at 144, obstacle", 1.0 / 144, kClassic, 12, ReplayEnd::Obstacle},
        {"classic at 30, step", 1.0 / 30, kClassic, 12, ReplayEnd::Step},
        {"classic jittery, time", kJitter, kClassic, 8, ReplayEnd::Time},
        {"rush at 60 with pauses, obstacle", 1.0 / 60, kRush, 12, ReplayEnd::Obstacle, true},
        {"daily jittery with pauses, hole", kJitter, kDaily, 12, ReplayEnd::Hole, true},
        {"classic at 144 with pauses, time", 1.0 / 144, kClassic, 11, ReplayEnd::Time, true},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        const std::optional<Replay> replay = Record(script, 11);
        ASSERT_TRUE(replay) << "the match never ended";
        EXPECT_EQ(replay->result.ended, script.endBy);
        // Ended on purpose at the first step of its kind after the moves, or by the bar right after them.
        if (script.endBy == ReplayEnd::Time)
            EXPECT_EQ(replay->result.score, script.moves);
        else
            EXPECT_GE(replay->result.score, script.moves);
        EXPECT_EQ(replay->header.setup.mode, script.setup.mode);
        EXPECT_EQ(replay->header.setup.seed, script.setup.seed);
        if (script.pauses) {
            for (ReplayInput way : {ReplayInput::BackKey, ReplayInput::PauseButton, ReplayInput::ContinueButton,
                                    ReplayInput::FocusLost})
                EXPECT_TRUE(Has(*replay, way)) << "the script's pause by input " << static_cast<int>(way);
        }
        // Verification starts from the encoded bytes, so the file format's round trip is tested
        // along with the play.
        const std::string bytes = ReplayFormat::Encode(*replay);
        const ReplayRun::Verdict first = ReplayRun::Verify(bytes);
        ASSERT_TRUE(first.ok) << first.error;
        EXPECT_EQ(first.result, replay->result);
        EXPECT_EQ(first.frames, replay->frames());
        // Pauses are left out of the play time, and only of it.
        const double total = static_cast<double>(replay->TotalMicros()) / 1e6;
        // The three pauses wait 1.3, 0.9 and 1.3 s before resuming, 3.5 s together, so two seconds
        // is a bound with room to spare.
        if (script.pauses)
            EXPECT_LT(first.playSeconds, total - 2.0);
        else
            EXPECT_DOUBLE_EQ(first.playSeconds, total);
        // A second verification in the same process shows that the first left nothing behind that
        // changes the outcome; even the play time must match exactly.
        const ReplayRun::Verdict again = ReplayRun::Verify(bytes);
        EXPECT_EQ(again.result, first.result);
        EXPECT_EQ(again.playSeconds, first.playSeconds);
    }
}

TEST(ReplayRun, RandomMatchesReplayAlikeInFreshGames) {
    for (uint32_t dice = 1; dice <= 4; ++dice) {
        SCOPED_TRACE("dice " + std::to_string(dice));
        // Odd dice play with jittery frames and even dice at 90 frames a second, each on its own
        // track seed, 1001 to 1004.
        const Script wild{"wild", dice % 2 ? kJitter : 1.0 / 90, {MatchMode::Classic, 1000 + dice, ""}, 0,
                          ReplayEnd::Time, false, true};
        const std::optional<Replay> replay = Record(wild, dice);
        ASSERT_TRUE(replay);
        const std::string bytes = ReplayFormat::Encode(*replay);
        for (int run = 0; run < 2; ++run) {
            const ReplayRun::Verdict verdict = ReplayRun::Verify(bytes);
            ASSERT_TRUE(verdict.ok) << verdict.error;
            EXPECT_EQ(verdict.result, replay->result);
        }
    }
}

/// One recorded match for the forgeries below.
const Replay& Genuine() {
    // Recorded on the first call and shared by the later ones, since playing a match is slow. The
    // forgeries take their replay by value, so this one stays unchanged.
    static const Replay replay = *Record({"genuine", 1.0 / 60, kClassic, 14, ReplayEnd::Hole, true}, 3);
    return replay;
}

TEST(ReplayRun, DamagedAndForgedReplaysAreRefusedWithAReason) {
    using Forge = std::function<std::string(Replay)>;
    auto encoded = [](Replay r) { return ReplayFormat::Encode(r); };
    struct Case {
        const char* what;
        Forge forge;
        // The exact message expected, or null where the test asks only for a refusal with some
        // reason.
        const char* reason;
    };
    // Index of the first walk after the first three events, or 0 if there is none.
    const auto firstMove = [](const Replay& r) {
        for (std::size_t i = 0; i < r.events.size(); ++i)
            if (r.events[i].input == ReplayInput::Walk && i > 2) return i;
        return std::size_t{0};
    };
    const Case cases[] = {
        {"a higher score claimed", [&](Replay r) { r.result.score += 1; return encoded(r); },
         "the replay's result does not follow from its inputs"},
        {"more coins claimed", [&](Replay r) { r.result.coins += 5; return encoded(r); },
         "the replay's result does not follow from its inputs"},
        {"another seed", [&](Replay r) { r.header.setup.seed ^= 0x5A5A; return encoded(r); }, nullptr},
        {"a move a second later",
         [&](Replay r) {
             // Copied before it is erased. The second search still finds the same index, because
             // the list has not changed yet.
             ReplayEvent moved = r.events[firstMove(r)];
             r.events.erase(r.events.begin() + static_cast<std::ptrdiff_t>(firstMove(r)));
             // The genuine match was recorded at 60 frames a second, so 60 frames are one second.
             moved.frame += 60;
             // Put back in frame order, behind events of the same frame, so that the late input is
             // the only thing wrong with the replay.
             r.events.insert(std::upper_bound(r.events.begin(), r.events.end(), moved,
                                              [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; }),
                             moved);
             return encoded(r);
         },
         nullptr},
        {"a move taken out",
         [&](Replay r) {
             // The frames stay as they were; only the input is gone.
             r.events.erase(r.events.begin() + static_cast<std::ptrdiff_t>(firstMove(r)));
             return encoded(r);
         },
         nullptr},
        {"frames after the end", [&](Replay r) { r.stepMicros.insert(r.stepMicros.end(), 120, 16000); return encoded(r); },
         "the replay goes on after its match ended"},
        {"frames cut from the end",
         [&](Replay r) {
             r.stepMicros.resize(r.stepMicros.size() - 30);
             // Events and clock samples past the new end go too, so that the early stop is the
             // fault found. An event must lie before the frame count, while a clock sample may
             // equal it.
             std::erase_if(r.events, [&](const ReplayEvent& e) { return e.frame >= r.frames(); });
             std::erase_if(r.clock, [&](const ReplayClockSample& s) { return s.frame > r.frames(); });
             return encoded(r);
         },
         "the replay stops before its match ended"},
        {"the file cut short", [&](Replay r) { std::string b = encoded(r); return b.substr(0, b.size() * 2 / 3); },
         "the replay is damaged or cut short"},
        {"one bit flipped", [&](Replay r) { std::string b = encoded(r); b[b.size() / 2] ^= 0x10; return b; },
         "the replay is damaged or cut short"},
        {"a frame of five seconds", [&](Replay r) { r.stepMicros[40] = 5'000'000; return encoded(r); },
         "the replay has a time step no display gives"},
        {"a frame of a microsecond", [&](Replay r) { r.stepMicros[40] = 1; return encoded(r); },
         "the replay has a time step no display gives"},
        {"too many inputs in a frame",
         [&](Replay r) {
             // Inserted at the front with frame 0, which keeps the events in order while
             // overfilling that frame.
             r.events.insert(r.events.begin(), 9, ReplayEvent{0, ReplayInput::BackKey});
             return encoded(r);
         },
         "the replay has more inputs in a frame than a frame can take"},
        {"inputs the match cannot take",
         [&](Replay r) {
             r.events.insert(r.events.begin(), ReplayEvent{0, ReplayInput::Jump});
             return encoded(r);
         },
         "the replay has inputs its match could not take"},
        {"another game version", [&](Replay r) { r.header.gameVersion = "0.9.0"; return encoded(r); },
         "made with another version"},
        {"another format version", [&](Replay r) { std::string b = encoded(r); b[4] = 2; return b; },
         "made with another version"},
        {"no replay at all", [](Replay) { return std::string("{\"score\":100000}"); }, "the file is no replay"},
        {"larger than any match", [](Replay) { return std::string(ReplayFormat::kMaxFileBytes + 1, 'T'); },
         "the replay is larger than any match makes"},
    };
    // The control case: if the genuine replay failed, the refusals below would prove nothing about
    // the forgeries.
    ASSERT_TRUE(ReplayRun::Verify(encoded(Genuine())).ok) << "the genuine replay itself verifies";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayRun::Verdict verdict = ReplayRun::Verify(c.forge(Genuine()));
        EXPECT_FALSE(verdict.ok);
        EXPECT_FALSE(verdict.error.empty());
        if (c.reason) {
            EXPECT_EQ(verdict.error, c.reason);
        }
        const nlohmann::json line = nlohmann::json::parse(ReplayRun::Json(verdict));
        // A refusal carries the error alone, with no score or other result beside it.
        EXPECT_EQ(line.size(), 1u);
        EXPECT_EQ(line.value("error", ""), verdict.error);
    }
}

TEST(ReplayRun, TheVerdictLineCarriesWhatTheBoardReads) {
    const ReplayRun::Verdict verdict = ReplayRun::Verify(ReplayFormat::Encode(Genuine()));
    ASSERT_TRUE(verdict.ok) << verdict.error;
    const std::string text = ReplayRun::Json(verdict);
    // The verdict has to stay on one line, so a line break inside it would split it for a reader
    // that takes it line by line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const nlohmann::json line = nlohmann::json::parse(text);
    EXPECT_EQ(line["score"], Genuine().result.score);
    EXPECT_EQ(line["steps"], Genuine().result.steps);
    EXPECT_EQ(line["coins"], Genuine().result.coins);
    EXPECT_EQ(line["mode"], "classic");
    EXPECT_EQ(line["ended"], "hole");
    // A classic match has no date; only the daily setup above carries one.
    EXPECT_EQ(line["date"], "");
    EXPECT_EQ(line["seed"], kClassic.seed);
    EXPECT_EQ(line["dataKnown"], true);
    EXPECT_EQ(line["frames"], Genuine().frames());
    EXPECT_EQ(line["ticket"], "");
    // Only the length of this text is checked, not its content.
    EXPECT_EQ(line["data"].get<std::string>().size(), 64u);
    // Headless, the recording's real clock ran far ahead of its game clock; the pauses are out of both.
    EXPECT_GT(line["playSeconds"].get<double>(), 5.0);
    EXPECT_LT(line["wallSeconds"].get<double>(), line["playSeconds"].get<double>());
    EXPECT_GT(line["wallSeconds"].get<double>(), 0.0);
}

}  // namespace
}  // namespace tw
