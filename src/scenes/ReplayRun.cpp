/*
 * Re-plays a recorded match in a game of its own and turns what happened into a verdict. Verify
 * decodes the bytes and compares versions first, then keeps a HeadlessMatch alive while it steps
 * the engine frame by frame and checks the outcome against the recording. HeadlessMatch swaps
 * process-wide state (file operations, data folder, random seed, events, preferences, progress),
 * so two of them must not overlap unless the inner one ends first. Json turns the finished verdict
 * into text.
 */
#include "scenes/ReplayRun.h"

#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/DataDigest.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/FileOps.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "run/MatchReplay.h"
#include "save/ProgressManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"

namespace tw {
namespace {

// Starts the shared generator from the same point in each HeadlessMatch, so draws from it do not
// differ between runs.
constexpr uint32_t kFixedSharedSeed = 20250101;

/// The files of a throw-away data folder: written as usual, never waited on to reach the disk.
class UnsyncedFileOps : public FileOps {
public:
    // Keeps a reference, so the wrapped operations must outlive this object.
    explicit UnsyncedFileOps(FileOps& real) : m_real(real) {}
    int OpenForWrite(const std::string& path, int& fd) override { return m_real.OpenForWrite(path, fd); }
    int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
        return m_real.Write(fd, data, size, written);
    }
    // Answers 0 without calling the wrapped object, as FsyncFolder does; the other operations are
    // passed on unchanged.
    int Fsync(int) override { return 0; }
    int Close(int fd) override { return m_real.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override { return m_real.Rename(from, to); }
    int Remove(const std::string& path) override { return m_real.Remove(path); }
    int FsyncFolder(const std::string&) override { return 0; }
    int ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) override {
        return m_real.ReadAll(path, bytes, maxBytes);
    }
    int SizeOf(const std::string& path, std::uint64_t& size) override { return m_real.SizeOf(path, size); }
    bool Exists(const std::string& path) override { return m_real.Exists(path); }
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        return m_real.ListFolder(folder, names);
    }

private:
    FileOps& m_real;
};

}  // namespace

HeadlessMatch::HeadlessMatch(double frameSeconds)
    : m_files(std::make_unique<UnsyncedFileOps>(FileOps::Current())) {
    // The wrapper was built around the operations current before this call, so it forwards to them
    // and not to itself.
    m_previousFiles = FileOps::Install(m_files.get());
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwhistle-replay-XXXXXX").string();
    // mkdtemp writes the generated name over the six X's, which is why it needs the mutable buffer
    // of `pattern`.
    if (char* made = ::mkdtemp(pattern.data())) m_folder = made;
    m_previousFolder = Platform::DataFolder();
    // Must come before the preferences and the progress are loaded below, so that they start from
    // the temporary folder.
    Platform::SetDataFolder(m_folder);
    Random::Seed(kFixedSharedSeed);
    m_engine = std::make_unique<Engine>(Engine::Options{.headless = true, .fixedStep = frameSeconds});
    EventSystem::Reset();
    Prefs::Reload();
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    RegisterScenes();
    // Needs the loaded progress, because the roster takes its lists from it. The language files
    // are read here too, since no loading screen runs.
    BuildPersistentObjects(SceneManager::PersistentScene());
    // The long-lived objects start in a frame of their own, as they do long before a match.
    m_engine->RunFrame();
}

// Undoes the constructor. The engine goes first, while the temporary folder and the wrapper are
// still in place, so whatever its objects write on the way out stays there. The old folder must be
// back before the preferences are reloaded, and `m_files` is freed only after the body, when it is
// no longer installed.
HeadlessMatch::~HeadlessMatch() {
    m_engine.reset();
    EventSystem::Reset();
    ProgressManager::ResetInstance();
    Platform::SetDataFolder(m_previousFolder);
    Prefs::Reload();
    FileOps::Install(m_previousFiles);
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

// Returns at the first check that fails, with `ok` still false. Fields are filled as they become
// known: header and frames before the version check, the result after the re-play, the two times
// only on success.
ReplayRun::Verdict ReplayRun::Verify(std::string_view bytes) {
    Verdict verdict;
    ReplayFormat::Decoded decoded = ReplayFormat::Decode(bytes);
    if (!decoded.replay) {
        verdict.error = decoded.error;
        verdict.otherVersion = decoded.otherVersion;
        return verdict;
    }
    auto replay = std::make_shared<const Replay>(std::move(*decoded.replay));
    verdict.header = replay->header;
    verdict.frames = replay->frames();
    // Only noted: differing data does not refuse the replay by itself.
    verdict.dataKnown = replay->header.dataDigest == GameDataDigest();
    // Other rules re-play to other results: that is no cheat, and no verdict on the run.
    if (replay->header.gameVersion != Platform::VersionText()) {
        verdict.error = "made with another version";
        verdict.otherVersion = true;
        return verdict;
    }

    HeadlessMatch game;
    // Set up before the scene loads, so that the match finds its replay when it starts. No
    // instance afterwards means that the scene did not take it up.
    MatchReplay::Play(replay, MatchReplay::Playback::Verify);
    if (!SceneManager::LoadScene("Game") || !MatchReplay::instance) {
        MatchReplay::StopPlaying();
        verdict.error = "the game cannot play replays";
        return verdict;
    }
    // The reference turns false once the player object is gone, which can happen inside any
    // RunFrame; hence the second test in the loop.
    const Ref<MatchReplay> player = MatchReplay::instance;
    const uint32_t frames = replay->frames();
    while (player && player->outcome().framesRun < frames) {
        game.engine().RunFrame();
        if (!player) break;
        const MatchReplay::Outcome& outcome = player->outcome();
        // Checked as it happens, so a long forged tail costs nothing.
        if (outcome.ended && outcome.framesRun > outcome.endFrame + 1) break;
    }
    if (!player) {
        verdict.error = "the replay left its match";
        return verdict;
    }
    const MatchReplay::Outcome& outcome = player->outcome();
    verdict.result = outcome.result;
    if (!outcome.ended) {
        verdict.error = "the replay stops before its match ended";
        return verdict;
    }
    // `endFrame` counts from zero: a match that ends in frame 599 needs 600 frames, so 600 pass
    // and 601 are refused.
    if (outcome.endFrame + 1 < frames) {
        verdict.error = "the replay goes on after its match ended";
        return verdict;
    }
    if (player->untaken() > 0) {
        verdict.error = "the replay has inputs its match could not take";
        return verdict;
    }
    if (!(outcome.result == replay->result)) {
        verdict.error = "the replay's result does not follow from its inputs";
        return verdict;
    }

    // Play time: every frame that did not begin paused. Wall time: the recorded clock over the
    // spans between two samples that hold no paused frame.
    int64_t play = 0;
    // A frame without a pause entry counts as played. Three steps of 16667 microseconds with the
    // middle one paused give 33334, or 0.033334 seconds.
    for (uint32_t f = 0; f < frames; ++f)
        if (f >= outcome.pausedAtStart.size() || !outcome.pausedAtStart[f]) play += replay->stepMicros[f];
    int64_t wall = 0;
    for (std::size_t i = 0; i + 1 < replay->clock.size(); ++i) {
        const ReplayClockSample& a = replay->clock[i];
        const ReplayClockSample& b = replay->clock[i + 1];
        bool paused = false;
        // One paused frame drops the whole span, whose end frame belongs to the next one. With
        // samples at frames 0, 60 and 120 and a pause in frame 70, only the first span counts.
        for (uint32_t f = a.frame; f < b.frame && f < outcome.pausedAtStart.size(); ++f) paused = paused || outcome.pausedAtStart[f];
        if (!paused) wall += b.monotonicMicros - a.monotonicMicros;
    }
    verdict.playSeconds = static_cast<double>(play) / 1e6;
    verdict.wallSeconds = static_cast<double>(wall) / 1e6;
    verdict.ok = true;
    return verdict;
}

// A refused verdict yields the error alone. The ordered type keeps the fields in the order they
// are set here.
std::string ReplayRun::Json(const Verdict& verdict) {
    nlohmann::ordered_json out;
    if (!verdict.ok) {
        out["error"] = verdict.error;
        return out.dump();
    }
    const ReplayHeader& h = verdict.header;
    out["score"] = verdict.result.score;
    out["steps"] = verdict.result.steps;
    out["coins"] = verdict.result.coins;
    out["mode"] = std::string(ModeName(h.setup.mode));
    out["ended"] = std::string(ReplayEndName(verdict.result.ended));
    out["date"] = h.setup.date;
    out["seed"] = h.setup.seed;
    out["version"] = h.gameVersion;
    out["data"] = h.dataDigest;
    out["dataKnown"] = verdict.dataKnown;
    out["character"] = h.character;
    out["playSeconds"] = verdict.playSeconds;
    out["wallSeconds"] = verdict.wallSeconds;
    out["ticket"] = h.ticket;
    out["frames"] = verdict.frames;
    return out.dump();
}

}  // namespace tw
