#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "run/Replay.h"

namespace tw {

class Engine;
class FileOps;

/// A headless game of its own for re-playing or recording a match: a fresh engine on the virtual
/// clock, a temporary data folder (removed afterwards; the player's folder is put back), the
/// long-lived objects a launch builds, and the scenes. Nothing of the player's data is read or written.
class HeadlessMatch {
public:
    explicit HeadlessMatch(double frameSeconds = 1.0 / 60.0);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    Engine& engine() { return *m_engine; }
    const std::string& folder() const { return m_folder; }

private:
    /// The throw-away folder is never synced to the disk.
    std::unique_ptr<FileOps> m_files;
    FileOps* m_previousFiles = nullptr;
    std::string m_folder;
    std::string m_previousFolder;
    std::unique_ptr<Engine> m_engine;
};

/// `tarnwhistle --verify-run`: re-plays a replay file in a fresh headless game and says what it came to.
namespace ReplayRun {

struct Verdict {
    bool ok = false;
    /// Why the replay is refused, in words a player can act on.
    std::string error;
    bool otherVersion = false;
    /// Known once the replay could be read (also when it is refused afterwards).
    ReplayHeader header;
    /// The re-play's own result (never the file's claim).
    ReplayResult result;
    bool dataKnown = false;
    /// Game time and the recorded monotonic clock over the same span, pauses left out.
    double playSeconds = 0.0;
    double wallSeconds = 0.0;
    uint32_t frames = 0;
};

/// Re-plays `bytes` (untrusted) and checks that the match ended in the replay's last frame, took every
/// recorded input where it was recorded and reached the result the replay claims.
Verdict Verify(std::string_view bytes);

/// The verdict as the one JSON line the board reads (no newline).
std::string Json(const Verdict& verdict);

}  // namespace ReplayRun

}  // namespace tw
