#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameClock.h"
#include "engine/Ref.h"
#include "run/Replay.h"

namespace tw {

/// The boundary where input reaches the match. Every match of the Game scene has one, on the scene's
/// first object: it records the match (its setup, each frame's time step and the inputs that reached
/// the match) or, when one was handed to it, plays a recorded match back through the same components.
///
/// The inputs and where each one enters the frame, the same on a recording and a re-play:
/// - moves: InputManager's Update (Walk, Jump, Crouch);
/// - the back and pause keys: GameManager's Update (BackKey);
/// - the pause and continue buttons: after the updates, before the animators (PauseButton, ContinueButton);
/// - losing the window's focus: before the frame (FocusLost).
/// The live match steps with the same whole-microsecond time steps it records, and the game clock
/// counts whole microseconds from the recorded origin, so a re-play reads exactly the times the
/// recording read.
///
/// Watch: `MatchReplay::Play(replay, Playback::Watch)` then load the "Game" scene. The viewer's pause
/// holds the re-play (the match's own pause menu, with continue and home); nothing of the player's
/// record changes. Verify: Playback::Verify, then read `outcome()` once the frames have run.
class MatchReplay : public Component, public FrameClock {
public:
    enum class Playback { None, Verify, Watch };

    static inline Ref<MatchReplay> instance;

    /// Whether this match records (and is no re-play).
    static bool Recording() { return instance && instance->m_playback == Playback::None; }
    /// Whether this match is a re-play (verified or watched): its results go nowhere.
    static bool Replaying() { return instance && instance->m_playback != Playback::None; }
    static bool Watching() { return instance && instance->m_playback == Playback::Watch; }

    /// The next Game scene plays `replay` back; MatchSetup::Next() becomes its setup.
    static void Play(std::shared_ptr<const Replay> replay, Playback how);
    /// The next matches record again (the default).
    static void StopPlaying();
    /// Where each recorded match is also written (`--record-run FILE`); empty: nowhere.
    static void SetRecordFile(std::string path);
    /// The board ticket the next recorded match carries (hex); empty: none.
    static void SetTicket(std::string ticket);
    /// Called with every match recorded to its end, before the game-over menu (the best-replay keeper,
    /// the board's outbox). Returns an id for RemoveRecordedHandler.
    static int AddRecordedHandler(std::function<void(const Replay&)> handler);
    static void RemoveRecordedHandler(int id);

    // --- the match's inputs, from the components that read them ---
    /// A move the touch reader recognised: passed to `apply` on a recording, dropped on a re-play.
    void Move(ReplayInput move, const std::function<void()>& apply);
    /// The match manager reads the back and pause keys; returns whether the match takes a back key
    /// press this frame (the real key on a recording, the recorded one on a re-play: a watching
    /// player's keys are read by Update instead).
    bool BackKey(bool pressedNow);
    /// The pause or continue button was pressed: applied in OnAnimate; the viewer's own on a watch.
    void Button(ReplayInput button);
    /// The window lost the focus (between frames); whether the match is to hear of it now.
    bool FocusLost();
    /// The re-played moves of this frame, applied by the touch reader in its place.
    void PlayMoves(const std::function<void(ReplayInput)>& apply);
    /// The match manager ended the match (the first end counts).
    void MatchEnded();

    /// What the re-play came to, for the verifier.
    struct Outcome {
        bool ended = false;
        /// The frame (0-based) the match ended in.
        uint32_t endFrame = 0;
        ReplayResult result;
        /// Frames of the re-play run so far.
        uint32_t framesRun = 0;
        /// Frames that began paused.
        std::vector<bool> pausedAtStart;
    };
    const Outcome& outcome() const { return m_outcome; }
    /// Recorded inputs the match has not taken (so far) where they were recorded.
    uint32_t untaken() const;
    /// The replay being recorded (frames so far) or played.
    const Replay& replay() const { return *m_replay; }
    /// A watch held by the viewer's pause.
    bool held() const { return m_held; }

    /// The result of the match as it stands.
    static ReplayResult CurrentResult();

    void Awake() override;
    void Start() override;
    /// A watch: the viewer's back and pause keys.
    void Update() override;
    /// Frame step 6, before the scene's animators: the pause and continue buttons act here.
    void OnAnimate(float deltaTime) override;
    void OnDestroy() override;

    void BeforeFrame() override;
    int64_t StepMicros(double measuredSeconds) override;

private:
    struct Pending {
        ReplayInput input;
    };
    void Record(ReplayInput input, uint32_t frame);
    /// Takes one recorded input of `input` in the frame in progress; false when there is none.
    bool Take(ReplayInput input, uint32_t frame);
    void ApplyButton(ReplayInput button);
    void ViewerPause(bool hold);
    void Finish();
    /// Microseconds of the system's monotonic clock since the match began.
    int64_t SinceStart() const;
    static std::string& RecordFile();

    Playback m_playback = Playback::None;
    std::shared_ptr<Replay> m_recording;
    std::shared_ptr<const Replay> m_replay;
    /// Frames begun so far; the frame in progress is m_frames - 1.
    uint32_t m_frames = 0;
    /// Next recorded input to look at (re-play), and which recorded inputs were taken.
    std::size_t m_nextEvent = 0;
    std::vector<bool> m_taken;
    std::vector<Pending> m_buttons;
    bool m_finished = false;
    bool m_held = false;
    bool m_applyingFocus = false;
    bool m_lastPaused = false;
    // The live match: the real time measured, the whole microseconds handed out, the steady step.
    double m_measuredMicros = 0.0;
    int64_t m_emittedMicros = 0;
    int64_t m_steadyMicros = 0;
    std::chrono::steady_clock::time_point m_monotonicStart;
    int64_t m_lastSampleMicros = 0;
    Outcome m_outcome;
};

}  // namespace tw
