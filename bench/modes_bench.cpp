// How far the bot climbs at a person's pace in each mode: for 0.20, 0.30 and 0.45 seconds a move, the
// median and 90th-percentile score and the share of matches the time bar ended, over MATCHES matches
// (first argument, at least 20; default 30) per row. Headless, on the virtual clock, without drawing.
// The bot makes no wrong moves, so only the time bar ends its matches below the cap.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "run/AutoPlayer.h"
#include "run/GameManager.h"
#include "run/MatchSetup.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"

namespace {

using namespace tw;

struct Row {
    int median = 0;
    int p90 = 0;
    double timeShare = 0.0;
    double cappedShare = 0.0;
};

/// The score at which the bot slips on purpose.
constexpr int kScoreCap = 3000;

int Percentile(std::vector<int> scores, double share) {
    std::sort(scores.begin(), scores.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(scores.size() - 1) + 0.5);
    return scores[std::min(at, scores.size() - 1)];
}

Row Measure(MatchMode mode, float delay, int matches, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Platform::SetDataFolder(data.string());
    MatchSetup::Next() = {mode, 0u, ""};
    std::vector<int> scores;
    int byTime = 0;
    int capped = 0;
    {
        // The bot's gestures are laid out on the simulated screen, which the renderer sets up.
        std::string error;
        std::unique_ptr<Renderer> screen = Renderer::CreateOffscreen(540, 960, &error);
        if (!screen) {
            std::fprintf(stderr, "modes_bench: %s\n", error.c_str());
            std::exit(1);
        }
        Engine engine(Engine::Options{.headless = true});
        EventSystem::Reset();
        Random::Seed(2027);
        RegisterScenes();
        BuildPersistentObjects(SceneManager::PersistentScene());
        auto& bot = SceneManager::PersistentScene().Create("AutoPlayer").AddComponent<AutoPlayer>();
        bot.moveDelay = delay;
        bot.maxMatches = matches;
        // A faultless bot quick enough for the classic bar would climb for ever: it slips on purpose here.
        bot.maxSteps = kScoreCap;
        bot.onMatchOver = [&](const GameManager& match) {
            scores.push_back(match.score);
            if (match.EndedBy() == "time") ++byTime;
            if (match.score >= kScoreCap) ++capped;
        };
        SceneManager::LoadScene("Game");
        while (bot.matchesPlayed < matches) engine.RunFrames(60);
    }
    if (scores.empty()) return {};
    const auto n = static_cast<double>(scores.size());
    return {Percentile(scores, 0.5), Percentile(scores, 0.9), byTime / n, capped / n};
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = std::max(20, argc > 1 ? std::atoi(argv[1]) : 30);
    Log::SetQuiet(true);
    AudioBackend::InstallDefault(true);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tarnwhistle-modes-bench";
    std::printf("%-8s %-6s %8s %8s %8s %11s   (%d matches a row; the bot slips on purpose at %d)\n",
                "mode", "s/move", "median", "p90", "by time", "reached cap", matches, kScoreCap);
    for (MatchMode mode : {MatchMode::Classic, MatchMode::Rush}) {
        for (float delay : {0.20f, 0.30f, 0.45f}) {
            const Row row = Measure(mode, delay, matches, data);
            std::printf("%-8s %-6.2f %8d %8d %7.0f%% %10.0f%%\n", std::string(ModeName(mode)).c_str(), delay,
                        row.median, row.p90, row.timeShare * 100.0, row.cappedShare * 100.0);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(data);
    return 0;
}
