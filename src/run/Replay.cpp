/*
 * Turns a recorded match into the bytes of a replay file and back, and holds the rules a replay
 * must meet. Encoding writes the fields in a fixed order through a byte writer and trusts the
 * caller to have checked the replay first. Decoding tests size, magic, version and checksum before
 * it reads a field, rebuilds the frames, inputs and clock samples, then runs the same check over
 * the result. Both directions keep the last two time steps in step with each other, so a change to
 * the field order or to the token rules has to be made on both sides at once.
 */
#include "run/Replay.h"

#include <array>
#include <cstring>

namespace tw {
namespace {

constexpr char kMagic[4] = {'T', 'W', 'R', 'P'};
// Must stay below 256, because a text's length is stored in one byte.
constexpr std::size_t kMaxText = 64;

// Each entry is the checksum effect of one byte value, worked out low bit first over eight shifts,
// so Crc32 can take a whole byte per lookup.
std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// The table is built on the first call and kept. Starting from all ones makes leading zero bytes
// count, and the final inversion gives 0 for empty input.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and a small difference of
// either sign stays a short varint. For -3 the shift gives -6 and the xor with all ones gives 5;
// Unzigzag turns 5 into 2 xor -1, which is -3 again.
uint64_t Zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t Unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

class Writer {
public:
    void U8(uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 goes out as
    // 0xAC (its low bits 44 plus the flag) and then 0x02; values under 128 take one byte.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // The length is cut to a byte, so a text over 255 characters would no longer match its prefix.
    // The limits in Check keep texts far below that.
    void Text(const std::string& text) {
        U8(static_cast<uint8_t>(text.size()));
        m_out += text;
    }
    // A mutable reference, so that Encode can checksum what is written so far and then move the
    // string out.
    std::string& bytes() { return m_out; }

private:
    void Fixed(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::string m_out;
};

/// Reads untrusted bytes: every read checks what is left, and a failed read poisons the rest.
class Reader {
public:
    // Holds a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : m_in(bytes) {}
    bool ok() const { return m_ok; }
    std::size_t left() const { return m_in.size() - m_at; }

    // A failed read returns 0, which is also a valid value, so callers must ask ok() before they
    // rely on what they got.
    uint8_t U8() {
        if (!m_ok || m_at >= m_in.size()) return Fail();
        return static_cast<uint8_t>(m_in[m_at++]);
    }
    uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
    uint64_t U64() { return Fixed(8); }
    // Ends after ten bytes at most (shifts 0 to 63); a tenth byte that still promises more counts
    // as a failed read.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            if (!m_ok) return 0;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    // The length byte is already consumed when left() is asked, so the comparison covers just the
    // characters themselves.
    std::string Text(std::size_t maxLength) {
        const std::size_t length = U8();
        if (!m_ok || length > maxLength || length > left()) {
            Fail();
            return {};
        }
        std::string text(m_in.substr(m_at, length));
        m_at += length;
        return text;
    }
    std::string_view Take(std::size_t count) {
        if (!m_ok || count > left()) {
            Fail();
            return {};
        }
        const std::string_view part = m_in.substr(m_at, count);
        m_at += count;
        return part;
    }

private:
    uint8_t Fail() {
        m_ok = false;
        return 0;
    }
    // A number cut off halfway comes back as 0 rather than as the bytes that were there.
    uint64_t Fixed(int size) {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
        return m_ok ? v : 0;
    }
    std::string_view m_in;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Lower case only. An empty text passes, which is how a replay without a ticket gets through.
bool IsHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsCodeName(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    return true;
}

// Tests the shape alone: four, two and two digits with dashes between. The length is tested first
// so that the indexing stays in range.
bool IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// FocusLost has to remain the highest input value; one added after it would be refused until this
// bound moves.
bool IsInput(uint8_t v) { return v >= 1 && v <= static_cast<uint8_t>(ReplayInput::FocusLost); }

// Returns false so that Check can set the reason and leave in a single statement.
bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

std::string_view ReplayEndName(ReplayEnd end) {
    switch (end) {
        case ReplayEnd::Time: return "time";
        case ReplayEnd::Hole: return "hole";
        case ReplayEnd::Obstacle: return "obstacle";
        case ReplayEnd::Step: return "step";
    }
    // Reached only by a value outside the enumeration.
    return "time";
}

// Summed in 64 bits: 4194304 frames of 250000 microseconds come to about 10^12, far past 32 bits.
int64_t Replay::TotalMicros() const {
    int64_t total = 0;
    for (uint32_t step : stepMicros) total += step;
    return total;
}

// Stops at the first broken rule and leaves `error` untouched when all hold. Encode depends on
// these bounds for its one-byte lengths, its six-bit input counts and its frame order.
bool ReplayFormat::Check(const Replay& replay, std::string& error) {
    const ReplayHeader& h = replay.header;
    if (h.gameVersion.empty() || h.gameVersion.size() > 32) return Fail(error, "the replay names no game version");
    if (h.dataDigest.size() > kMaxText || !IsHex(h.dataDigest)) return Fail(error, "the replay's data digest is damaged");
    if (static_cast<int>(h.setup.mode) < 0 || static_cast<int>(h.setup.mode) > 2)
        return Fail(error, "the replay's mode is unknown");
    // A daily match must carry a date and the other modes must not.
    if (h.setup.mode == MatchMode::Daily ? !IsDate(h.setup.date) : !h.setup.date.empty())
        return Fail(error, "the replay's date does not fit its mode");
    // Comes after the date test, so DailySeed is asked only about a text shaped like a date.
    if (h.setup.mode == MatchMode::Daily && h.setup.seed != DailySeed(h.setup.date))
        return Fail(error, "the replay's seed is not its day's seed");
    if (h.setup.seed == 0) return Fail(error, "the replay has no seed");
    if (h.character.size() > kMaxText || !IsCodeName(h.character)) return Fail(error, "the replay's character is damaged");
    if (h.ticket.size() > kMaxText || !IsHex(h.ticket)) return Fail(error, "the replay's ticket is damaged");
    // 2^50 microseconds is about 35 years, which leaves sums of such values plenty of room in 64
    // bits.
    if (h.originMicros < 0 || h.originMicros > (int64_t{1} << 50)) return Fail(error, "the replay's clock is impossible");
    if (h.highScore < 0 || h.coins < 0) return Fail(error, "the replay's record is impossible");
    const ReplayResult& r = replay.result;
    if (r.score < 0 || r.steps < 0 || r.coins < 0 || static_cast<uint8_t>(r.ended) > 3)
        return Fail(error, "the replay's result is damaged");
    if (replay.stepMicros.empty()) return Fail(error, "the replay has no frames");
    if (replay.stepMicros.size() > kMaxFrames) return Fail(error, "the replay has more frames than a match can last");
    for (uint32_t step : replay.stepMicros)
        if (step < kMinStepMicros || step > kMaxStepMicros)
            return Fail(error, "the replay has a time step no display gives");
    uint32_t frame = 0;
    uint32_t inFrame = 0;
    for (std::size_t i = 0; i < replay.events.size(); ++i) {
        const ReplayEvent& e = replay.events[i];
        if (e.frame >= replay.frames() || !IsInput(static_cast<uint8_t>(e.input)))
            return Fail(error, "the replay has an input outside its frames");
        if (i > 0 && e.frame < frame) return Fail(error, "the replay's inputs are out of order");
        // Counts the inputs sharing a frame: events at frames 4, 4 and 7 give 1, 2 and 1. The
        // first event has no predecessor and starts at 1 even when its frame is 0.
        inFrame = (i > 0 && e.frame == frame) ? inFrame + 1 : 1;
        frame = e.frame;
        if (inFrame > kMaxEventsPerFrame) return Fail(error, "the replay has more inputs in a frame than a frame can take");
    }
    for (std::size_t i = 0; i < replay.clock.size(); ++i) {
        const ReplayClockSample& s = replay.clock[i];
        // A sample may sit at frames() itself, one past the last index, to mark the moment the
        // last frame was over. Inputs may not.
        if (s.frame > replay.frames() || s.monotonicMicros < 0 || s.monotonicMicros > (int64_t{1} << 50))
            return Fail(error, "the replay's clock samples are impossible");
        // Sample frames must strictly rise, while the clock may stand still between two samples.
        if (i > 0 && (s.frame <= replay.clock[i - 1].frame || s.monotonicMicros < replay.clock[i - 1].monotonicMicros))
            return Fail(error, "the replay's clock runs backwards");
    }
    return true;
}

std::string ReplayFormat::Encode(const Replay& replay) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(kVersion);
    const ReplayHeader& h = replay.header;
    w.Text(h.gameVersion);
    w.Text(h.dataDigest);
    w.U8(static_cast<uint8_t>(h.setup.mode));
    w.U32(h.setup.seed);
    w.Text(h.setup.date);
    w.Text(h.character);
    w.Text(h.ticket);
    // Signed values are stored as their two's complement bits, and Decode casts them back.
    w.U64(static_cast<uint64_t>(h.originMicros));
    w.U32(static_cast<uint32_t>(h.highScore));
    w.U32(static_cast<uint32_t>(h.coins));
    w.U64(static_cast<uint64_t>(h.recordedUnix));
    const ReplayResult& r = replay.result;
    w.U32(static_cast<uint32_t>(r.score));
    w.U32(static_cast<uint32_t>(r.steps));
    w.U32(static_cast<uint32_t>(r.coins));
    w.U8(static_cast<uint8_t>(r.ended));
    w.U32(replay.frames());
    w.U32(static_cast<uint32_t>(replay.events.size()));
    w.U32(static_cast<uint32_t>(replay.clock.size()));

    // Frames as tokens: a run of repeated (or alternating) steps in one byte, a frame with a new
    // step or with inputs in one byte and its record.
    uint32_t last = 0;
    // Both remembered steps begin at 0, below the shortest allowed step, so the first frame always
    // matches neither and is written as a new step with its full value as the delta.
    uint32_t before = 0;
    std::size_t next = 0;
    int runCode = -1;
    uint64_t run = 0;
    // Writes the pending run, if there is one. Lengths 1 to 63 fit the low bits as 0 to 62; 63
    // there means 64 plus the varint, so a repeat run of 100 is the byte 0x3F followed by 36.
    auto flush = [&] {
        if (run == 0) return;
        if (run <= 63) {
            w.U8(static_cast<uint8_t>(runCode << 6 | (run - 1)));
        } else {
            w.U8(static_cast<uint8_t>(runCode << 6 | 63));
            w.Varint(run - 64);
        }
        run = 0;
    };
    for (uint32_t f = 0; f < replay.frames(); ++f) {
        // `next` to `end` are this frame's inputs. The scan goes forward only, so events out of
        // frame order would be left behind.
        std::size_t end = next;
        while (end < replay.events.size() && replay.events[end].frame == f) ++end;
        const uint32_t step = replay.stepMicros[f];
        const auto inputs = static_cast<uint8_t>(end - next);
        int code;
        if (inputs == 0 && step == last) {
            code = 0;
        } else if (inputs == 0 && step == before) {
            code = 1;
            // The swap makes the matched step the last one, ready for the next alternation. Steps
            // 16666, 16667, 16666, 16667 become two new-step tokens and then one alternating run
            // of two, the byte 0x41.
            std::swap(last, before);
        } else {
            // A frame with inputs cannot join a run, so one that returns to the step before last
            // is also written as a new step.
            code = step == last ? 3 : 2;
        }
        if (code < 2) {
            // The old run has to go out before `runCode` changes, since flush writes the code it
            // finds there.
            if (code != runCode) flush();
            runCode = code;
            ++run;
        } else {
            // The pending run covers earlier frames and must precede this token.
            flush();
            w.U8(static_cast<uint8_t>(code << 6 | inputs));
            if (code == 2) {
                w.Varint(Zigzag(static_cast<int64_t>(step) - static_cast<int64_t>(last)));
                before = last;
                last = step;
            }
            for (std::size_t i = next; i < end; ++i) w.U8(static_cast<uint8_t>(replay.events[i].input));
        }
        next = end;
    }
    // A match that ends inside a run still has it pending here.
    flush();
    // A sample is the frames since the last one and how far the real clock strayed from the game's.
    uint32_t frame = 0;
    int64_t monotonic = 0;
    for (const ReplayClockSample& s : replay.clock) {
        int64_t span = 0;
        for (uint32_t f = frame; f < s.frame && f < replay.frames(); ++f) span += replay.stepMicros[f];
        w.Varint(s.frame - frame);
        // Sixty frames of 16667 span 1000020 microseconds; if the real clock moved 1000500, the
        // stray is 480 and takes two bytes. The first sample is measured from clock 0, so its
        // stray also carries the clock's starting value.
        w.Varint(Zigzag((s.monotonicMicros - monotonic) - span));
        frame = s.frame;
        monotonic = s.monotonicMicros;
    }
    // The checksum is computed before its own four bytes are appended.
    w.U32(Crc32(w.bytes()));
    return std::move(w.bytes());
}

ReplayFormat::Decoded ReplayFormat::Decode(std::string_view bytes) {
    Decoded out;
    // Every refusal leaves through here, with the reason set and `replay` still empty.
    auto refuse = [&out](const char* why) {
        out.error = why;
        return std::move(out);
    };
    if (bytes.size() > kMaxFileBytes) return refuse("the replay is larger than any match makes");
    if (bytes.size() < 6 || std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("the file is no replay");
    Reader head(bytes.substr(4, 2));
    // Tested ahead of the checksum, so that a file of another version is reported as such and not
    // as damaged, whatever follows its version number.
    if (head.U16() != kVersion) {
        out.otherVersion = true;
        return refuse("made with another version");
    }
    if (bytes.size() < 10) return refuse("the replay is cut short");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (tail.U32() != Crc32(body)) return refuse("the replay is damaged or cut short");

    // Starts past the magic and version and stops before the checksum, so left() counts unread
    // content alone.
    Reader in(body.substr(6));
    Replay replay;
    ReplayHeader& h = replay.header;
    h.gameVersion = in.Text(32);
    h.dataDigest = in.Text(kMaxText);
    const uint8_t mode = in.U8();
    if (mode > 2) return refuse("the replay's mode is unknown");
    h.setup.mode = static_cast<MatchMode>(mode);
    h.setup.seed = in.U32();
    h.setup.date = in.Text(10);
    h.character = in.Text(kMaxText);
    h.ticket = in.Text(kMaxText);
    h.originMicros = static_cast<int64_t>(in.U64());
    h.highScore = static_cast<int32_t>(in.U32());
    h.coins = static_cast<int32_t>(in.U32());
    h.recordedUnix = static_cast<int64_t>(in.U64());
    ReplayResult& r = replay.result;
    r.score = static_cast<int32_t>(in.U32());
    r.steps = static_cast<int32_t>(in.U32());
    r.coins = static_cast<int32_t>(in.U32());
    const uint8_t ended = in.U8();
    if (ended > 3) return refuse("the replay's result is damaged");
    r.ended = static_cast<ReplayEnd>(ended);
    const uint32_t frames = in.U32();
    const uint32_t events = in.U32();
    const uint32_t samples = in.U32();
    // One test covers all the reads above: after a failed read the rest give 0, which passes the
    // mode and result tests and is caught here.
    if (!in.ok()) return refuse("the replay is cut short");
    // Bounded before anything is allocated.
    if (frames == 0) return refuse("the replay has no frames");
    if (frames > kMaxFrames) return refuse("the replay has more frames than a match can last");
    if (events > static_cast<uint64_t>(frames) * kMaxEventsPerFrame)
        return refuse("the replay has more inputs than its frames can take");
    // One more than the frames, because samples rise strictly from frame 0 at the earliest to the
    // end of the last frame.
    if (samples > static_cast<uint64_t>(frames) + 1) return refuse("the replay has more clock samples than frames");
    // Every input takes a byte, every sample two.
    if (in.left() < events + 2u * samples) return refuse("the replay is cut short");

    replay.events.reserve(events);
    // These two must start and change exactly as in Encode, or the deltas and alternations would
    // rebuild other steps.
    uint32_t last = 0;
    uint32_t before = 0;
    while (replay.stepMicros.size() < frames) {
        const uint8_t token = in.U8();
        if (!in.ok()) return refuse("the replay is cut short");
        const int code = token >> 6;
        const uint32_t low = token & 63u;
        if (code < 2) {
            uint64_t run = low + 1;
            if (low == 63) run = 64 + in.Varint();
            if (!in.ok()) return refuse("the replay is cut short");
            // Compared with the frames still owed before any is added, so a huge run length cannot
            // grow the list.
            if (run > frames - replay.stepMicros.size()) return refuse("the replay has more frames than it says");
            for (uint64_t i = 0; i < run; ++i) {
                // Swapping once per frame yields the alternation: with last 16667 and before
                // 16666, a run of two gives 16666 and then 16667.
                if (code == 1) std::swap(last, before);
                // Also refuses a file that opens with a run, as the last step is still 0 then.
                if (last < kMinStepMicros || last > kMaxStepMicros)
                    return refuse("the replay has a time step no display gives");
                replay.stepMicros.push_back(last);
            }
            continue;
        }
        if (low > kMaxEventsPerFrame) return refuse("the replay has more inputs in a frame than a frame can take");
        // Encode writes a repeated step without inputs as a run, never in this form.
        if (code == 3 && low == 0) return refuse("the replay's frames are damaged");
        if (code == 2) {
            const int64_t step = static_cast<int64_t>(last) + Unzigzag(in.Varint());
            if (!in.ok()) return refuse("the replay is cut short");
            if (step < kMinStepMicros || step > kMaxStepMicros) return refuse("the replay has a time step no display gives");
            before = last;
            last = static_cast<uint32_t>(step);
        }
        if (last < kMinStepMicros || last > kMaxStepMicros) return refuse("the replay has a time step no display gives");
        // Taken before the push, so it is this frame's own index, which its inputs are filed
        // under.
        const auto f = static_cast<uint32_t>(replay.stepMicros.size());
        replay.stepMicros.push_back(last);
        if (replay.events.size() + low > events) return refuse("the replay has more inputs than it says");
        for (uint32_t i = 0; i < low; ++i) {
            const uint8_t input = in.U8();
            if (!in.ok()) return refuse("the replay is cut short");
            if (!IsInput(input)) return refuse("the replay has an input no match takes");
            replay.events.push_back({f, static_cast<ReplayInput>(input)});
        }
    }
    if (replay.events.size() != events) return refuse("the replay has fewer inputs than it says");
    uint64_t frame = 0;
    int64_t monotonic = 0;
    for (uint32_t i = 0; i < samples; ++i) {
        const uint64_t frames_ = in.Varint();
        const int64_t stray = Unzigzag(in.Varint());
        if (!in.ok()) return refuse("the replay is cut short");
        // `frame` never exceeds `frames`, so the subtraction cannot wrap, and the test keeps the
        // sum below within the step list.
        if (frames_ > frames - frame) return refuse("the replay's clock samples are impossible");
        int64_t span = 0;
        for (uint64_t f = frame; f < frame + frames_; ++f) span += replay.stepMicros[f];
        frame += frames_;
        // Bounded so that the sums below stay far from overflow.
        if (stray < -(int64_t{1} << 50) || stray > (int64_t{1} << 50)) return refuse("the replay's clock samples are impossible");
        // Undoes Encode's difference: a span of 1000020 and a stray of 480 move the clock on by
        // 1000500.
        monotonic += span + stray;
        if (monotonic < 0 || monotonic > (int64_t{1} << 50)) return refuse("the replay's clock samples are impossible");
        replay.clock.push_back({static_cast<uint32_t>(frame), monotonic});
    }
    if (!in.ok()) return refuse("the replay is cut short");
    if (in.left() != 0) return refuse("the replay has bytes after its end");
    std::string error;
    // Catches what the reads above let pass, such as a seed that does not fit its date, negative
    // scores, bad characters in a text or two samples on one frame.
    if (!Check(replay, error)) return refuse(error.c_str());
    out.replay = std::move(replay);
    return out;
}

}  // namespace tw
