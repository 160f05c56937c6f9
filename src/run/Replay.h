#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/MatchSetup.h"

namespace tw {

/// One input that reached the match. The numbers are stored in replay files: never renumber them.
enum class ReplayInput : uint8_t {
    Walk = 1,            ///< a tap reached the player
    Jump = 2,            ///< a swipe up
    Crouch = 3,          ///< a swipe down
    BackKey = 4,         ///< the back key or a pause key, read by the match manager
    PauseButton = 5,     ///< the on-screen pause button (click or focus ring)
    ContinueButton = 6,  ///< the pause menu's continue button
    FocusLost = 7,       ///< the window lost the focus before the frame
};

/// What ended a match, as the verifier names it ("time", "hole", "obstacle", "step"). Stored.
enum class ReplayEnd : uint8_t { Time = 0, Hole = 1, Obstacle = 2, Step = 3 };
std::string_view ReplayEndName(ReplayEnd end);

struct ReplayEvent {
    uint32_t frame = 0;
    ReplayInput input = ReplayInput::Walk;
    bool operator==(const ReplayEvent&) const = default;
};

/// The system's monotonic clock as the frame `frame` began: written about once a second and where a
/// pause begins or ends, for the board's check that the game clock kept pace with the real one.
struct ReplayClockSample {
    uint32_t frame = 0;
    int64_t monotonicMicros = 0;
    bool operator==(const ReplayClockSample&) const = default;
};

/// Everything the match reads as it starts, besides its input.
struct ReplayHeader {
    std::string gameVersion;
    /// GameDataDigest() of the build that recorded it.
    std::string dataDigest;
    MatchSetup setup;
    /// Code name of the character played.
    std::string character;
    /// The board's start ticket (hex), empty when there was none.
    std::string ticket;
    /// The game clock, in microseconds, as the match's first frame began.
    int64_t originMicros = 0;
    /// The stored high score and coin balance the match started with.
    int32_t highScore = 0;
    int32_t coins = 0;
    /// When the match was played (unix seconds).
    int64_t recordedUnix = 0;
    bool operator==(const ReplayHeader&) const = default;
};

/// The result the recording game saw. A re-play must reach exactly this.
struct ReplayResult {
    int32_t score = 0;
    int32_t steps = 0;
    /// Coins won in the match.
    int32_t coins = 0;
    ReplayEnd ended = ReplayEnd::Time;
    bool operator==(const ReplayResult&) const = default;
};

/// A whole match: its header, each frame's time step in microseconds, the inputs by frame, the clock
/// samples and the result. The match ended in its last frame.
struct Replay {
    ReplayHeader header;
    std::vector<uint32_t> stepMicros;
    /// In frame order; within a frame, in the order they reached the match.
    std::vector<ReplayEvent> events;
    std::vector<ReplayClockSample> clock;
    ReplayResult result;

    uint32_t frames() const { return static_cast<uint32_t>(stepMicros.size()); }
    /// Game time of every frame, in microseconds.
    int64_t TotalMicros() const;
    bool operator==(const Replay&) const = default;
};

/// The replay file: little-endian, every count and size bounded before anything is allocated.
///
///   "TWRP", u16 format version, the header (strings as u8 length + bytes), the result, u32 frames,
///   u32 events, u32 clock samples; then the frames as tokens, a byte each: the top two bits 0 for a
///   run of frames repeating the last step, 1 for a run alternating between the last two steps (the
///   low six bits the run's length less one; 63: a varint of the rest follows), 2 for a frame with a
///   new step (a zigzag varint delta follows) and 3 for one with the last step, both with their
///   inputs (the low bits count them, one byte each follows); then the clock samples (varints: the
///   frames since the last sample, and zigzag, how far the real clock strayed from the game's over
///   them); then a CRC-32 of everything before it.
///
/// A steady display costs a byte per run of frames, so a long climb is about three bytes a move.
namespace ReplayFormat {

inline constexpr uint16_t kVersion = 1;
inline constexpr std::size_t kMaxFileBytes = 4u << 20;
/// About 19 hours at 60 frames a second.
inline constexpr uint32_t kMaxFrames = 1u << 22;
inline constexpr uint32_t kMaxEventsPerFrame = 8;
/// What a display can give: 1000 frames a second at most, and the engine's longest frame (0.25 s).
inline constexpr uint32_t kMinStepMicros = 1000;
inline constexpr uint32_t kMaxStepMicros = 250000;

/// The file's bytes. The replay must pass Check().
std::string Encode(const Replay& replay);

struct Decoded {
    std::optional<Replay> replay;
    /// Why the bytes are no replay, in words a player can act on.
    std::string error;
    /// The bytes are a replay of another format version ("made with another version").
    bool otherVersion = false;
};
/// Reads untrusted bytes.
Decoded Decode(std::string_view bytes);

/// Whether a replay keeps to every bound of the format; `error` says which it breaks.
bool Check(const Replay& replay, std::string& error);

}  // namespace ReplayFormat

}  // namespace tw
