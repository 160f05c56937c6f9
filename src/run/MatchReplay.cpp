#include "run/MatchReplay.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <utility>

#include "content/DataDigest.h"
#include "engine/Animator.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Singleton.h"
#include "frontend/KeyBindings.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/MatchSetup.h"
#include "run/PlayerController.h"
#include "run/ReplayStore.h"
#include "services/BoardClient.h"
#include "save/ProgressManager.h"

namespace tw {
namespace {

/// How far the live match's game clock may lag or lead the real one before a frame settles it.
constexpr double kSlackMicros = 4000.0;
constexpr int64_t kSampleEveryMicros = 1'000'000;

struct PlayRequest {
    std::shared_ptr<const Replay> replay;
    MatchReplay::Playback how = MatchReplay::Playback::None;
    /// What Next() was before the re-play took it over; put back once the re-play has begun.
    MatchSetup nextBefore;
};

PlayRequest& Request() {
    static PlayRequest request;
    return request;
}

std::string& Ticket() {
    static std::string ticket;
    return ticket;
}

std::map<int, std::function<void(const Replay&)>>& Handlers() {
    static std::map<int, std::function<void(const Replay&)>> handlers;
    return handlers;
}

void CanvasTrigger(const char* trigger) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return;
    if (Animator* animator = canvas->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

bool IsMove(ReplayInput input) {
    return input == ReplayInput::Walk || input == ReplayInput::Jump || input == ReplayInput::Crouch;
}

}  // namespace

std::string& MatchReplay::RecordFile() {
    static std::string path;
    return path;
}

void MatchReplay::Play(std::shared_ptr<const Replay> replay, Playback how) {
    PlayRequest& request = Request();
    if (!request.replay) request.nextBefore = MatchSetup::Next();
    request.replay = std::move(replay);
    request.how = request.replay ? how : Playback::None;
    if (request.replay) MatchSetup::Next() = request.replay->header.setup;
}

void MatchReplay::StopPlaying() {
    PlayRequest& request = Request();
    if (request.replay) MatchSetup::Next() = request.nextBefore;
    request = {};
}

void MatchReplay::SetRecordFile(std::string path) { RecordFile() = std::move(path); }

void MatchReplay::SetTicket(std::string ticket) { Ticket() = std::move(ticket); }

int MatchReplay::AddRecordedHandler(std::function<void(const Replay&)> handler) {
    static int next = 0;
    Handlers()[++next] = std::move(handler);
    return next;
}

void MatchReplay::RemoveRecordedHandler(int id) { Handlers().erase(id); }

ReplayResult MatchReplay::CurrentResult() {
    ReplayResult result;
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return result;
    result.score = gm->score;
    result.coins = gm->coinsCollected;
    const PlayerController* player = gm->playerController.get();
    result.steps = player ? std::max(player->nSteps - 1, 0) : 0;
    if (gm->time >= gm->maxTime || !player)
        result.ended = ReplayEnd::Time;
    else if (player->keyToPress == kMoveJump)
        result.ended = ReplayEnd::Hole;
    else if (player->keyToPress == kMoveCrouch)
        result.ended = ReplayEnd::Obstacle;
    else
        result.ended = ReplayEnd::Step;
    return result;
}

void MatchReplay::Awake() {
    if (!ClaimInstance(instance, *this, false)) return;
    PlayRequest& request = Request();
    if (request.replay) {
        // One re-play per request: a retry from its game-over menu is a match of the player's own.
        m_playback = request.how;
        m_replay = request.replay;
        m_taken.assign(m_replay->events.size(), false);
        const int64_t origin = m_replay->header.originMicros;
        Engine::Current().SetFrameClock(this, &origin);
        return;
    }
    m_recording = std::make_shared<Replay>();
    m_replay = m_recording;
    ReplayHeader& h = m_recording->header;
    h.gameVersion = Platform::VersionText();
    h.dataDigest = GameDataDigest();
    h.ticket = Ticket();
    h.recordedUnix = static_cast<int64_t>(std::time(nullptr));
    const GameProgress& record = ProgressManager::Instance().progress;
    h.character = record.SelectedCharacter;
    // The best the match races: the classic one, Rush's own, or the day's best of a daily climb. The
    // match has not begun yet (this boundary wakes first): its setup is still the next one.
    const MatchSetup& setup = MatchSetup::Next();
    const ModeRecords modes = ModeRecords::From(record);
    const std::string day = setup.date.empty() ? PlayDay::Text(PlayDay::UtcToday()) : setup.date;
    const int best = setup.mode == MatchMode::Classic ? record.HighScore
                     : setup.mode == MatchMode::Daily ? modes.DailyBestOf(day)
                                                      : modes.rushBest;
    h.highScore = std::max(best, 0);
    h.coins = std::max(record.Coins, 0);
    h.originMicros = Engine::Current().SetFrameClock(this);
    m_monotonicStart = std::chrono::steady_clock::now();
    // The online board's start ticket for this match: it arrives while the match runs, and the run
    // takes it when it ends (Finish).
    if (BoardClient* board = BoardClient::Active(); board && h.ticket.empty()) {
        const MatchSetup& next = MatchSetup::Next();
        std::string date = next.date;
        if (next.mode == MatchMode::Daily && date.empty()) date = PlayDay::Text(PlayDay::UtcToday());
        board->RequestTicket(std::string(ModeName(next.mode)), next.mode == MatchMode::Daily ? date : "");
    }
}

void MatchReplay::OnDestroy() {
    if (Engine::HasCurrent() && Engine::Current().frameClock() == this) Engine::Current().SetFrameClock(nullptr);
    if (instance == this) instance.reset();
    if (m_playback != Playback::None && Request().replay == m_replay) StopPlaying();
}

int64_t MatchReplay::SinceStart() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_monotonicStart)
        .count();
}

void MatchReplay::Record(ReplayInput input, uint32_t frame) {
    if (m_playback != Playback::None || m_finished) return;
    m_recording->events.push_back({frame, input});
}

bool MatchReplay::Take(ReplayInput input, uint32_t frame) {
    const std::vector<ReplayEvent>& events = m_replay->events;
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const ReplayEvent& e, uint32_t f) { return e.frame < f; });
    for (; it != events.end() && it->frame == frame; ++it) {
        const auto index = static_cast<std::size_t>(it - events.begin());
        if (it->input != input || m_taken[index]) continue;
        m_taken[index] = true;
        return true;
    }
    return false;
}

void MatchReplay::BeforeFrame() {
    const uint32_t frame = m_frames;
    GameManager* gm = GameManager::instance.get();
    const bool paused = gm && gm->Paused;
    if (m_playback != Playback::None) {
        if (m_held || frame >= m_replay->frames()) return;
        // The focus went between the frames: before the recording read its pause state.
        while (Take(ReplayInput::FocusLost, frame)) {
            m_applyingFocus = true;
            if ((gm = GameManager::instance.get())) gm->OnApplicationFocus(false);
            m_applyingFocus = false;
        }
        m_outcome.pausedAtStart.push_back(gm && gm->Paused);
        return;
    }
    if (m_finished) return;
    // The real clock once a second and where a pause begins or ends, so that paused spans can be left
    // out of the board's comparison of the two clocks.
    const int64_t now = SinceStart();
    if (frame == 0 || now - m_lastSampleMicros >= kSampleEveryMicros || paused != m_lastPaused) {
        // The match's start is the real clock's zero: the first frame's step counts from there too.
        m_recording->clock.push_back({frame, frame == 0 ? 0 : std::max<int64_t>(now, m_lastSampleMicros)});
        m_lastSampleMicros = m_recording->clock.back().monotonicMicros;
    }
    m_lastPaused = paused;
}

int64_t MatchReplay::StepMicros(double measuredSeconds) {
    if (m_playback != Playback::None) {
        if (m_held) return 0;  // the viewer's pause holds the match still
        if (m_frames < m_replay->frames()) {
            const uint32_t frame = m_frames++;
            m_outcome.framesRun = m_frames;
            return m_replay->stepMicros[frame];
        }
    }
    // A steady step while the owed time stays within a few milliseconds of it, so that a steady display
    // gives one repeated value (a byte per run in the file); a frame that settles what is owed when it
    // strays; a new step when the display's pace changes. Game time never drifts from real time.
    double measured = std::max(measuredSeconds, 0.0) * 1e6;
    // The first frame's real step began before the match (the scene was loading): it counts from the
    // match's start instead, so that the game clock and the real one start together.
    if (m_frames == 0 && m_playback == Playback::None && !Engine::Current().headless())
        measured = static_cast<double>(SinceStart());
    m_measuredMicros += measured;
    const double owed = m_measuredMicros - static_cast<double>(m_emittedMicros);
    int64_t step = m_steadyMicros;
    if (m_steadyMicros == 0 || std::fabs(measured - static_cast<double>(m_steadyMicros)) > kSlackMicros) {
        m_steadyMicros = std::llround(measured);
        step = std::llround(owed);
    } else if (std::fabs(owed - static_cast<double>(m_steadyMicros)) > kSlackMicros) {
        step = std::llround(owed);
    }
    step = std::clamp<int64_t>(step, ReplayFormat::kMinStepMicros, ReplayFormat::kMaxStepMicros);
    m_emittedMicros += step;
    ++m_frames;
    if (m_playback == Playback::None && !m_finished) {
        if (m_recording->stepMicros.size() >= ReplayFormat::kMaxFrames) {
            Log::Warning("MatchReplay: the match outlasts what a replay holds; it is not recorded");
            m_finished = true;
        } else {
            m_recording->stepMicros.push_back(static_cast<uint32_t>(step));
        }
    }
    return step;
}

void MatchReplay::Move(ReplayInput move, const std::function<void()>& apply) {
    if (m_playback != Playback::None) return;  // the watching player's touches are no part of the match
    Record(move, m_frames - 1);
    apply();
}

void MatchReplay::PlayMoves(const std::function<void(ReplayInput)>& apply) {
    if (m_playback == Playback::None || m_held || m_frames == 0 || m_frames > m_replay->frames()) return;
    const uint32_t frame = m_frames - 1;
    const std::vector<ReplayEvent>& events = m_replay->events;
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const ReplayEvent& e, uint32_t f) { return e.frame < f; });
    for (; it != events.end() && it->frame == frame; ++it) {
        const auto index = static_cast<std::size_t>(it - events.begin());
        if (!IsMove(it->input) || m_taken[index]) continue;
        m_taken[index] = true;
        apply(it->input);
    }
}

bool MatchReplay::BackKey(bool pressedNow) {
    if (m_playback == Playback::None) {
        if (pressedNow) Record(ReplayInput::BackKey, m_frames - 1);
        return pressedNow;
    }
    if (m_held || m_frames == 0 || m_frames > m_replay->frames()) return false;
    return Take(ReplayInput::BackKey, m_frames - 1);
}

void MatchReplay::Button(ReplayInput button) {
    if (m_playback == Playback::None) {
        Record(button, m_frames - 1);
        m_buttons.push_back({button});
        return;
    }
    if (m_playback == Playback::Watch) ViewerPause(button == ReplayInput::PauseButton);
}

bool MatchReplay::FocusLost() {
    if (m_playback == Playback::None) {
        Record(ReplayInput::FocusLost, m_frames);
        return true;
    }
    if (m_applyingFocus) return true;
    if (m_playback == Playback::Watch && !m_held) ViewerPause(true);
    return false;
}

void MatchReplay::Update() {
    // The watching player's back and pause keys hold the re-play, from its first frame on.
    if (m_playback != Playback::Watch) return;
    if (Input::GetKeyDown(KeyCode::Escape) || KeyBindings::Current().PauseKeyDown()) ViewerPause(!m_held);
}

void MatchReplay::OnAnimate(float) {
    // Buttons act here, after every Update and before the menus animate, wherever in the frame the
    // interface read the press: the re-play presses them at the same point.
    if (m_playback == Playback::None) {
        std::vector<Pending> buttons;
        buttons.swap(m_buttons);
        for (const Pending& pending : buttons) ApplyButton(pending.input);
        return;
    }
    if (m_held || m_frames == 0 || m_frames > m_replay->frames()) return;
    const uint32_t frame = m_frames - 1;
    const std::vector<ReplayEvent>& events = m_replay->events;
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const ReplayEvent& e, uint32_t f) { return e.frame < f; });
    for (; it != events.end() && it->frame == frame; ++it) {
        const auto index = static_cast<std::size_t>(it - events.begin());
        if (m_taken[index]) continue;
        if (it->input != ReplayInput::PauseButton && it->input != ReplayInput::ContinueButton) continue;
        m_taken[index] = true;
        ApplyButton(it->input);
    }
}

uint32_t MatchReplay::untaken() const {
    return static_cast<uint32_t>(std::count(m_taken.begin(), m_taken.end(), false));
}

void MatchReplay::ApplyButton(ReplayInput button) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (button == ReplayInput::PauseButton)
        gm->PauseButtonNow();
    else
        gm->ContinueButtonNow();
}

void MatchReplay::ViewerPause(bool hold) {
    if (hold == m_held) return;
    m_held = hold;
    if (hold) {
        CanvasTrigger("Game_close");
        CanvasTrigger("Pause_open");
    } else {
        CanvasTrigger("Pause_close");
    }
    if (HUDManager* hud = HUDManager::instance.get()) hud->TogglePauseMenuButton(hold);
}

void MatchReplay::Start() {
    // The re-play's setup has been read by the match manager's Awake: the next match is the player's.
    if (m_playback != Playback::None) {
        if (Request().replay == m_replay) StopPlaying();
        return;
    }
    m_recording->header.setup = MatchSetup::Current();
}

void MatchReplay::MatchEnded() {
    if (m_outcome.ended) return;
    m_outcome.ended = true;
    m_outcome.endFrame = m_frames == 0 ? 0 : m_frames - 1;
    m_outcome.result = CurrentResult();
    if (m_playback == Playback::None && !m_finished) Finish();
}

void MatchReplay::Finish() {
    m_finished = true;
    Replay& replay = *m_recording;
    replay.result = m_outcome.result;
    // The match ended in this frame: nothing after it belongs to the replay.
    replay.stepMicros.resize(std::min<std::size_t>(replay.stepMicros.size(), m_outcome.endFrame + 1));
    std::erase_if(replay.events, [&](const ReplayEvent& e) { return e.frame > m_outcome.endFrame; });
    const int64_t now = SinceStart();
    std::erase_if(replay.clock, [&](const ReplayClockSample& s) { return s.frame > replay.frames(); });
    if (replay.clock.empty() || replay.clock.back().frame < replay.frames())
        replay.clock.push_back({replay.frames(), std::max(now, m_lastSampleMicros)});
    BoardClient* board = BoardClient::Active();
    if (board && replay.header.ticket.empty()) replay.header.ticket = board->TakeTicket();
    std::string problem;
    if (!ReplayFormat::Check(replay, problem)) {
        Log::Warning("MatchReplay: the match's replay is not kept: " + problem);
        return;
    }
    if (!RecordFile().empty()) {
        std::string error;
        if (!AtomicFile::Write(RecordFile(), ReplayFormat::Encode(replay), &error))
            Log::Warning("MatchReplay: cannot write the replay " + RecordFile() + ": " + error);
        else
            Log::Info("wrote the replay " + RecordFile());
    }
    // A new best of its board goes to the online board's outbox (posted on the client's own thread).
    if (ReplayStore::Offer(replay) && board && replay.result.score > 0)
        board->Submit(ReplayStore::BoardName(replay.header.setup), replay.result.score, ReplayFormat::Encode(replay));
    // A copy: a handler may load a scene that destroys this component.
    const auto handlers = Handlers();
    for (const auto& [id, handler] : handlers) handler(replay);
}

}  // namespace tw
