/*
 * Checks that a recorded match survives being written to bytes and read back, and that damaged
 * bytes and impossible recordings are refused. LongClimb builds a valid recording of any length;
 * the tests encode it whole, damage the encoded bytes, or break one rule in the recording before
 * encoding it.
 */
#include "run/Replay.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

/// A long climb as the live match steps it on a 60 Hz display: a steady 16667 us, a frame that settles
/// the owed time now and then, the odd late frame; a move every 30 frames, a pause once.
Replay LongClimb(uint32_t frames) {
    Replay r;
    r.header.gameVersion = "1.1.0";
    r.header.dataDigest = std::string(64, 'a');
    r.header.setup = {MatchMode::Classic, 99, ""};
    r.header.character = "Kuby_Kuby";
    r.header.originMicros = 12'345'678;
    for (uint32_t f = 0; f < frames; ++f) {
        // Late frames of 33334 come at 5, 1002, 1999 and so on, short ones of 12667 at 1500, 4500
        // and so on; everything else is one long run of equal steps.
        r.stepMicros.push_back(f % 997 == 5 ? 33334 : f % 3000 == 1500 ? 12667 : 16667);
        // One move in three is a jump: frame 29 jumps, 59 and 89 walk, 119 jumps again.
        if (f % 30 == 29) r.events.push_back({f, f % 90 == 29 ? ReplayInput::Jump : ReplayInput::Walk});
        if (f == 600) r.events.push_back({f, ReplayInput::BackKey});
        if (f == 700) r.events.push_back({f, ReplayInput::BackKey});
        if (f % 60 == 0) r.clock.push_back({f, static_cast<int64_t>(f) * 16667});
    }
    // The closing mark stands at the frame count itself, one past the last frame index.
    r.clock.push_back({frames, static_cast<int64_t>(frames) * 16667});
    r.result = {500, 500, 12, ReplayEnd::Hole};
    return r;
}

TEST(ReplayFormat, ALongClimbComesBackWholeInAFewKilobytes) {
    const Replay climb = LongClimb(36'000);  // ten minutes at 60 frames a second, 1200 moves
    const std::string bytes = ReplayFormat::Encode(climb);
    // Under 8000 bytes for 36,000 frames is less than a quarter of a byte a frame, so equal steps
    // cannot be stored one by one.
    EXPECT_LT(bytes.size(), 8'000u);
    const ReplayFormat::Decoded decoded = ReplayFormat::Decode(bytes);
    ASSERT_TRUE(decoded.replay) << decoded.error;
    EXPECT_EQ(*decoded.replay, climb);
}

TEST(ReplayFormat, EveryShortenedOrFlippedFileIsRefused) {
    const std::string bytes = ReplayFormat::Encode(LongClimb(400));
    // Starts at 0, so the empty text is among the refused ones.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ReplayFormat::Decode(bytes.substr(0, size)).replay) << "cut to " << size << " bytes";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string flipped = bytes;
        // Changes a single bit in one byte at a time, so damage must be noticed wherever it falls.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x04);
        EXPECT_FALSE(ReplayFormat::Decode(flipped).replay) << "byte " << i << " flipped";
    }
}

TEST(ReplayFormat, ReplaysOutsideTheBoundsAreNeitherWrittenAsGoodNorRead) {
    struct Case {
        const char* what;
        void (*forge)(Replay&);
    };
    // Each case aims at one rule and keeps the rest valid. The nine inputs go to the front at
    // frame 1, before the first move at frame 29, so the order still holds. The third clock mark
    // belongs to frame 120; at 0 it falls behind the mark of frame 60, which is 1000020.
    const Case cases[] = {
        {"no frames", [](Replay& r) { r.stepMicros.clear(), r.events.clear(), r.clock.clear(); }},
        {"more frames than a match can last",
         [](Replay& r) { r.stepMicros.assign(ReplayFormat::kMaxFrames + 1, 16000), r.clock.clear(); }},
        {"a step above a quarter second", [](Replay& r) { r.stepMicros[3] = ReplayFormat::kMaxStepMicros + 1; }},
        {"a step below a millisecond", [](Replay& r) { r.stepMicros[3] = ReplayFormat::kMinStepMicros - 1; }},
        {"nine inputs in a frame", [](Replay& r) { r.events.insert(r.events.begin(), 9, {1, ReplayInput::Walk}); }},
        {"an input past the last frame", [](Replay& r) { r.events.push_back({r.frames(), ReplayInput::Walk}); }},
        {"a daily climb with another day's seed",
         [](Replay& r) { r.header.setup = {MatchMode::Daily, 5, "2027-01-04"}; }},
        {"a clock that runs backwards", [](Replay& r) { r.clock[2].monotonicMicros = 0; }},
        {"a character name that is no code name", [](Replay& r) { r.header.character = "Kuby\"Kuby"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay forged = LongClimb(400);
        c.forge(forged);
        std::string why;
        EXPECT_FALSE(ReplayFormat::Check(forged, why));
        // Encode receives the broken recording as it is, so the refusal has to come from Decode,
        // together with a reason.
        const ReplayFormat::Decoded decoded = ReplayFormat::Decode(ReplayFormat::Encode(forged));
        EXPECT_FALSE(decoded.replay);
        EXPECT_FALSE(decoded.error.empty());
    }
}

}  // namespace
}  // namespace tw
