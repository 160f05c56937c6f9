// Long runs: the bot plays match after match with scene changes between them, and scenes change at
// random, some while another change is still under way. Nothing may break (the sanitizer build
// reports any memory fault) and memory must not grow from match to match.

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "content/ArtCache.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "frontend/SceneLoader.h"
#include "run/AutoPlayer.h"
#include "scenes/MenuWorld.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (g++ ships no header for the allocator's statistics).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tw {
namespace {

bool LongRun() {
    const char* value = std::getenv("TW_LONG");
    return value != nullptr && std::string(value) == "1";
}

/// The memory that would grow with a leak: the heap in use (under AddressSanitizer its own count, whose
/// quarantine makes the resident size climb for a long while by design), less the generated art the game
/// holds, which comes and goes with the screens on show and the theme drawn. The resident size would
/// also count the heap's free pieces, which shift with every picture let go and drawn again.
long MemoryBytes() {
    const long art = static_cast<long>(ArtCache::Shared().BytesUsed());
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes()) - art;
#else
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd) - art;
#endif
}

const std::vector<std::string> kScenes = {"Loading", "MainMenu", "Game", "Shop", "Packs", "Showcase"};

class SoakTest : public test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        m_wasQuiet = Log::SetQuiet(true);  // thousands of matches log a line or two each
    }
    void TearDown() override {
        Log::SetQuiet(m_wasQuiet);
        MenuWorld::TearDown();
    }

    /// Steps until no change is under way and the active scene is `name`.
    bool Settle(const std::string& name, int frames = 1200) {
        return StepUntil([&] { return InScene(name) && SceneManager::pendingLoadCount() == 0; }, frames);
    }

private:
    bool m_wasQuiet = false;
};

TEST_F(SoakTest, BotPlaysMatchAfterMatchWithSceneChangesBetween) {
    const int matches = LongRun() ? 1000 : 100;
    Launch();
    auto& bot = SceneManager::PersistentScene().Create("AutoPlayer").AddComponent<AutoPlayer>();
    bot.errorRate = 0.3f;
    std::mt19937 random(20261223);
    const std::vector<std::string> between = {"MainMenu", "Shop", "Packs", "Showcase"};

    long afterTenth = 0;
    const auto start = std::chrono::steady_clock::now();
    SceneLoader::Change("Game");
    ASSERT_TRUE(Settle("Game"));
    for (int played = 1; played <= matches; ++played) {
        ASSERT_TRUE(StepUntil([&] { return bot.matchesPlayed == played; }, 60 * 60)) << "match " << played;
        // The bot has asked for the retry: let it land, leave for another scene, and come back.
        ASSERT_TRUE(Settle("Game")) << "the retry after match " << played;
        const std::string& away = between[random() % between.size()];
        SceneLoader::Change(away);
        ASSERT_TRUE(Settle(away)) << away << " after match " << played;
        StepSeconds(0.5f);
        SceneLoader::Change("Game");
        ASSERT_TRUE(Settle("Game")) << "back to the match after " << away;
        if (played == 10) afterTenth = MemoryBytes();
    }
    const long afterLast = MemoryBytes();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d matches in %.1f s; memory after the 10th %ld KB, after the last %ld KB\n", matches, took,
                afterTenth / 1024, afterLast / 1024);
    EXPECT_LE(afterLast - afterTenth, 1024L * 1024L) << "memory grew by " << (afterLast - afterTenth) / 1024 << " KB";
}

// Random changes between all the scenes, a good share asked for in the same frame as the previous one
// or while its curtain is still up; the last one asked for is where the game ends up. (A change to the
// loading screen is made too: the loader already lives, so that screen does not lead on by itself.)
TEST_F(SoakTest, RandomSceneChangesEndInTheLastOneAsked) {
    const int changes = LongRun() ? 1000 : 100;
    Launch();
    std::mt19937 random(77);
    std::string last;
    int overlapping = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < changes; ++i) {
        last = kScenes[random() % kScenes.size()];
        if (SceneLoader::instance && SceneLoader::instance->IsLoadingScene()) ++overlapping;
        SceneLoader::Change(last);
        // Half the time the next request comes before this change can have ended.
        Step(random() % 2 == 0 ? static_cast<int>(random() % 20) : static_cast<int>(60 + random() % 120));
    }
    // The loading screen is where a launch starts, not a place to end up: the last change leaves it.
    if (last == "Loading") {
        last = "MainMenu";
        SceneLoader::Change(last);
    }
    EXPECT_TRUE(Settle(last, 2400)) << "ended in " << SceneManager::ActiveSceneName() << ", not " << last;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d changes (%d while another ran) in %.1f s\n", changes, overlapping, took);
}

}  // namespace
}  // namespace tw
