// One player's whole visit, from a fresh data folder, played only through touches and the back key:
// the guided first play, the menu, matches, the pack shop, the album, the missions, the settings and
// the exit question; then a second launch on the same folder that must find the progress as it was
// left.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "collection/AlbumManager.h"
#include "collection/PacketsManager.h"
#include "collection/PageManager.h"
#include "collection/StickerButton.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AudioManager.h"
#include "frontend/MenuManager.h"
#include "progression/Characters.h"
#include "progression/MissionManager.h"
#include "progression/MissionSet.h"
#include "progression/ReskinAnimator.h"
#include "progression/StatisticInfo.h"
#include "progression/StatisticsRenderer.h"
#include "run/GameManager.h"
#include "run/PlayerController.h"
#include "save/ProgressManager.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlayerController.h"
#include "MenuWorld.h"
#include "words/LocalizationManager.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

class Playthrough : public MenuWorld {
protected:
    void TearDown() override {
        MenuWorld::TearDown();
        Platform::ResetQuit();
        if (!m_kept.empty()) fs::remove_all(m_kept);
    }

    static GameProgress& record() { return ProgressManager::Instance().progress; }
    static Characters& roster() { return *Characters::instance; }

    void TapOn(const std::string& name) { Tap(TouchPointOf(name)); }
    void TapOn(GameObject& object) {
        const Vector2 c = RectTransform::Of(object).screenRect().center();
        Tap({c.x, Screen::height() - c.y});
    }
    /// An element that shows and takes a press.
    bool Pressable(const std::string& name) {
        GameObject* object = Find(name);
        if (!object || !object->activeInHierarchy()) return false;
        auto* button = object->GetComponent<Button>();
        return button && button->interactable;
    }

    PlayerController& Player() { return *Get("Player").GetComponent<PlayerController>(); }
    void Land() {
        for (int i = 0; i < 150 && Player().moving; ++i) Step();
        Step();
    }
    /// The move the track asks for, as a finger plays it.
    void Move() {
        Gesture(Player().keyToPress);
        Land();
    }
    /// A wrong move ends the match; then the game-over menu is waited for.
    void DieAndAwaitGameOver() {
        Gesture(Player().keyToPress == kMoveWalk ? kMoveJump : kMoveWalk);
        ASSERT_TRUE(StepUntil([&] { return Pressable("HomeButton"); }, 60 * 8)) << "no game-over menu";
        StepSeconds(0.5f);
    }
    /// From the game-over menu back to the settled menu by its home button.
    void HomeFromGameOver() {
        TapOn("HomeButton");
        ASSERT_TRUE(StepUntil(InMenu)) << "the game-over home button";
        Settle();
    }

    // --- The steps of the visit ---------------------------------------------------------------------

    /// The first play is the tutorial: its walk lesson skipped by its button, the other lessons
    /// answered with the moves they teach, then its match played to its game over and left for the menu.
    void FirstPlayIsTheTutorial() {
        MenuManager& menu = Menu();
        for (const Ref<Button>& locked : {menu.album, menu.packs, menu.missions, menu.options})
            EXPECT_FALSE(locked->interactable) << "locked before the first play: " << locked->gameObject().name();
        Click(menu.play);
        ASSERT_TRUE(StepUntil([] { return TutorialManager::instance && TutorialGameManager::instance; }))
            << "the first play never reached the tutorial";
        TutorialManager& guide = *TutorialManager::instance;
        ASSERT_TRUE(StepUntil([&] { return guide.skipTap; }, 60 * 12)) << "the walk lesson never waited";
        ASSERT_TRUE(Pressable("SkipButton"));
        TapOn("SkipButton");
        ASSERT_TRUE(StepUntil([&] { return Player().ControlActive; }, 120));
        // The guide shows lessons between moves; a move offered while it talks is simply not taken.
        for (int tries = 0; tries < 60 * 90 && !TutorialGameManager::instance->tutorialOver; ++tries) {
            if (Player().ControlActive || guide.skipSwipeUp || guide.skipSwipeDown || guide.skipTap)
                Move();
            else
                Step();
        }
        ASSERT_TRUE(TutorialGameManager::instance->tutorialOver)
            << "the lessons never ended; stage " << static_cast<int>(guide.estado);
        auto& learner = *Get("Player").GetComponent<TutorialPlayerController>();
        EXPECT_GE(learner.getNsteps(), 25);
        // Past the thirtieth move a wrong one kills, as in a match.
        for (int i = 0; i < 40 && learner.getNsteps() <= 31; ++i) Move();
        ASSERT_GT(learner.getNsteps(), 31) << "the tutorial's match stopped taking moves";
        ASSERT_NO_FATAL_FAILURE(DieAndAwaitGameOver());
        HomeFromGameOver();
        ASSERT_TRUE(InMenu());
        EXPECT_EQ(Prefs::GetInt("TutorialLaunched"), 1);
        for (const Ref<Button>& b : Menu().HomeButtons())
            EXPECT_TRUE(b->interactable) << "after the tutorial: " << b->gameObject().name();
    }

    /// A match from the play button: a few right moves, a death, the game-over menu's retry, a second
    /// match and home.
    void AMatchAndItsGameOverMenu() {
        const int played = record().Stats_GamesPlayed;
        Click(Menu().play);
        ASSERT_TRUE(StepUntil([] { return InScene("Game"); })) << "play";
        StepSeconds(1.05f);  // the top bar slides in before touches count
        for (int i = 0; i < 6; ++i) Move();
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(GameManager::instance->score, 6);
        ASSERT_NO_FATAL_FAILURE(DieAndAwaitGameOver());
        EXPECT_GE(record().HighScore, 6);
        ASSERT_TRUE(Pressable("RetryButton")) << "the game-over menu offers another match";
        TapOn("RetryButton");
        ASSERT_TRUE(StepUntil([] { return GameManager::instance && GameManager::instance->score == 0 &&
                                         InScene("Game") && !GameManager::instance->Paused; }));
        StepSeconds(1.5f);
        for (int i = 0; i < 3; ++i) Move();
        EXPECT_EQ(GameManager::instance->score, 3) << "the retried match takes moves";
        ASSERT_NO_FATAL_FAILURE(DieAndAwaitGameOver());
        ASSERT_NO_FATAL_FAILURE(HomeFromGameOver());
        EXPECT_EQ(record().Stats_GamesPlayed, played + 2);
        EXPECT_EQ(Get("Coins").GetComponent<Text>()->text, std::to_string(record().Coins));
    }

    PacketsManager& Shop() { return *Get("PacketsManager").GetComponent<PacketsManager>(); }

    /// Drags the cut bar's handle with a finger to `share` of the bar's length.
    void DragBarTo(float share) {
        const RectF rect = RectTransform::Of(Get("CuttingBar")).screenRect();
        const Vector2 from = TouchPointOf("Handle");
        const float handleWidth = rect.w * 0.2f;
        const float x = rect.x + handleWidth * 0.5f + (rect.w - handleWidth) * share;
        Swipe(from, {x, from.y}, 8);
    }

    /// Packs bought and cut open until the coins run out; then the buy button takes nothing more.
    void PacksUntilTheCoinsRunOut() {
        Click(Menu().packs);
        ASSERT_TRUE(StepUntil([] { return InScene("Packs"); })) << "the menu's packs button";
        StepSeconds(1.0f);
        PacketsManager& shop = Shop();
        ASSERT_GT(shop.packetPrice, 0);
        ASSERT_GE(record().Coins, shop.packetPrice) << "the starting coins buy a pack";
        int opened = 0;
        while (record().Coins >= shop.packetPrice) {
            SCOPED_TRACE(opened);
            const int coins = record().Coins;
            ASSERT_TRUE(Pressable("BuyButton"));
            TapOn("BuyButton");
            StepSeconds(shop.lockedPackTime + 0.6f);
            DragBarTo(0.9f);
            ASSERT_TRUE(StepUntil([&] { return shop.backPack; }, 60 * 6)) << "the reveal did not end";
            EXPECT_EQ(record().Coins, coins - shop.packetPrice);
            const std::string drawn = shop.getUnlockedStickerName();
            EXPECT_TRUE(roster().isCharacterUnlocked(drawn)) << drawn;
            PressKey(KeyCode::Escape);  // closes the reveal
            ASSERT_TRUE(StepUntil([&] { return shop.backMenu; }, 120));
            StepSeconds(0.5f);
            ASSERT_LT(++opened, 50) << "the coins never ran out";
        }
        EXPECT_EQ(record().Stats_AllPacksOpened, opened);
        // Too few coins: a press on buy opens no pack and takes nothing.
        const int left = record().Coins;
        if (Pressable("BuyButton")) TapOn("BuyButton");
        StepSeconds(shop.lockedPackTime + 0.6f);
        if (Find("CuttingBar") && Find("Handle")) DragBarTo(0.9f);
        StepSeconds(1.0f);
        EXPECT_EQ(record().Coins, left);
        EXPECT_EQ(record().Stats_AllPacksOpened, opened);
        PressKey(KeyCode::Escape);
        ASSERT_TRUE(StepUntil(InMenu)) << "the back key leaves the pack shop for the menu";
        Settle();
    }

    AlbumManager& Album() { return *AlbumManager::instance; }
    bool Turned() { return !Album().pageManager->IsTurning(); }

    /// The album: pages turned by the arrows both ways and by drags both ways, then a won sticker
    /// (not the one in use) found on its page, opened and chosen for a match.
    std::string AlbumChoosesAWonSticker() {
        Click(Menu().album);
        EXPECT_TRUE(StepUntil([] { return InScene("Album"); })) << "the menu's album button";
        StepSeconds(1.0f);
        AlbumManager& album = Album();
        EXPECT_GE(album.pagesNumber, 2);
        if (album.pagesNumber < 2) return {};
        GameObject& right = album.rightArrow->GetChild(0);
        GameObject& left = album.leftArrow->GetChild(0);
        TapOn(right);
        EXPECT_TRUE(StepUntil([&] { return Turned(); }, 300));
        EXPECT_EQ(album.pageManager->GetCurrentPage(), 1) << "the right arrow";
        TapOn(left);
        EXPECT_TRUE(StepUntil([&] { return Turned(); }, 300));
        EXPECT_EQ(album.pageManager->GetCurrentPage(), 0) << "the left arrow";
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        Swipe({w * 0.85f, h * 0.5f}, {w * 0.15f, h * 0.5f}, 20);
        EXPECT_TRUE(StepUntil([&] { return Turned(); }, 300));
        EXPECT_EQ(album.pageManager->GetCurrentPage(), 1) << "a drag to the left";
        Swipe({w * 0.15f, h * 0.5f}, {w * 0.85f, h * 0.5f}, 20);
        EXPECT_TRUE(StepUntil([&] { return Turned(); }, 300));
        EXPECT_EQ(album.pageManager->GetCurrentPage(), 0) << "a drag to the right";

        // Leaf forward until a page shows a won sticker other than the one in use.
        const std::string inUse = roster().selectedCharacterName;
        for (int page = 0; page < album.pagesNumber; ++page) {
            for (const Ref<StickerButton>& button : album.stickerList) {
                const std::string& name = button->skin_.codeName;
                GameObject& picture = button->gameObject();
                // Random Randy wears a different figure each match, and the follow and rate stickers ask
                // for their deed first: a plain won character shows the choice.
                if (name == inUse || name == Characters::kRandomCharacter || name == Characters::kFollowCharacter ||
                    name == Characters::kRateCharacter || !roster().isCharacterUnlocked(name) ||
                    !picture.activeInHierarchy())
                    continue;
                TapOn(picture);
                StepSeconds(album.popUpDuration + 0.3f);
                EXPECT_TRUE(album.stickerIsPopped) << "a tap on " << name;
                GameObject* select = album.poppedUp ? album.poppedUp->FindChild("SelectButton") : nullptr;
                EXPECT_NE(select, nullptr);
                if (!select) return {};
                TapOn(*select);
                return name;
            }
            if (page + 1 < album.pagesNumber) {
                TapOn(right);
                EXPECT_TRUE(StepUntil([&] { return Turned(); }, 300));
            }
        }
        ADD_FAILURE() << "no won sticker to choose besides " << inUse;
        return {};
    }

    /// The match the album's play button opens runs with the chosen character on the track.
    void AMatchWithTheChosenCharacter(const std::string& chosen) {
        ASSERT_TRUE(StepUntil([] { return InScene("Game"); })) << "the sticker's play button";
        EXPECT_EQ(roster().selectedCharacterName, chosen);
        EXPECT_EQ(record().SelectedCharacter, chosen);
        StepSeconds(1.05f);
        EXPECT_EQ(Get("Skin").GetComponent<ReskinAnimator>()->selectedCharacter, chosen)
            << "the character on the track";
        for (int i = 0; i < 4; ++i) Move();
        ASSERT_NO_FATAL_FAILURE(DieAndAwaitGameOver());
        ASSERT_NO_FATAL_FAILURE(HomeFromGameOver());
    }

    /// The record's slot `n` (1 to 3).
    static MissionSlot SlotOf(int n) { return MissionSlot::Of(record(), n); }

    /// Plays one match that does what an open, unrestricted mission asks (its count of moves of its
    /// kind, in one match), so that the match's end completes it; returns the slot.
    int CompleteAMissionByPlay() {
        MenuManager& menu = Menu();
        int best = 0, need = 0;
        MissionType kind = MissionType::steps;
        for (int n = 1; n <= 3; ++n) {
            const MissionSlot slot = SlotOf(n);
            const Mission* m = menu.mm->MissionSearch(slot.mission);
            if (!m || slot.completed || m->cond.size() != 1) continue;
            const int left = m->oneRun ? m->target() : m->target() - slot.progress;
            if (best == 0 || left < need) best = n, need = left, kind = m->cond.front().type;
        }
        EXPECT_NE(best, 0) << "no open mission without a character or shape condition";
        if (best == 0) return 0;
        const MoveCode wanted = kind == MissionType::jumps ? kMoveJump : kind == MissionType::crouch ? kMoveCrouch : kMoveWalk;
        Click(menu.play);
        EXPECT_TRUE(StepUntil([] { return InScene("Game"); }));
        StepSeconds(1.05f);
        int done = 0;
        for (int moves = 0; done <= need && moves < 5000; ++moves) {
            const bool counts = kind == MissionType::steps || Player().keyToPress == wanted;
            const int score = GameManager::instance->score;
            Move();
            EXPECT_EQ(GameManager::instance->score, score + 1) << "a right move was lost at " << score;
            if (GameManager::instance->score != score + 1) return 0;
            if (counts) ++done;
        }
        DieAndAwaitGameOver();
        HomeFromGameOver();
        EXPECT_TRUE(SlotOf(best).completed) << "the played mission in slot " << best;
        return best;
    }

    /// The missions page: the completed mission's reward collected by its button.
    void CollectTheReward(int n) {
        MenuManager& menu = Menu();
        Click(menu.missions);
        StepSeconds(0.8f);
        ASSERT_EQ(menu.state, menuState::missions) << "the menu's missions button";
        const Ref<MissionSet> panel = n == 1 ? menu.mm->Miss1 : n == 2 ? menu.mm->Miss2 : menu.mm->Miss3;
        ASSERT_TRUE(panel && panel->redeemButton && panel->redeemButton->activeInHierarchy())
            << "a completed mission offers its reward";
        const int coins = record().Coins;
        const int reward = panel->missionReward();
        ASSERT_GT(reward, 0);
        TapOn(*panel->redeemButton);
        StepSeconds(0.8f);
        EXPECT_EQ(record().Coins, coins + reward);
        EXPECT_TRUE(SlotOf(n).redeemed);
        EXPECT_TRUE(panel->completed->activeInHierarchy()) << "the collected mission shows its done mark";
        EXPECT_FALSE(panel->redeemButton->activeInHierarchy());
        PressKey(KeyCode::Escape);
        StepSeconds(0.8f);
        EXPECT_EQ(menu.state, menuState::main) << "back from the missions";
        EXPECT_EQ(Get("Coins").GetComponent<Text>()->text, std::to_string(record().Coins));
    }

    /// The settings page: the statistics, Spanish chosen, both sounds muted; back home; the exit
    /// question answered yes.
    void SettingsThenQuit() {
        MenuManager& menu = Menu();
        Click(menu.options);
        StepSeconds(0.8f);
        ASSERT_EQ(menu.state, menuState::config);
        Click(menu.stats);
        StepSeconds(0.8f);
        ASSERT_EQ(menu.state, menuState::stats);
        ASSERT_TRUE(StatisticsRenderer::instance);
        EXPECT_EQ(StatisticsRenderer::instance->stats[0]->value->text, std::to_string(record().Stats_GamesPlayed));
        PressKey(KeyCode::Escape);
        StepSeconds(0.8f);
        ASSERT_EQ(menu.state, menuState::config) << "back from the statistics";

        Click(menu.languageButton);
        StepSeconds(0.4f);
        Click(menu.languagePanelButtons[1]);  // Spanish
        StepSeconds(0.4f);
        EXPECT_EQ(LocalizationManager::instance->getActualLanguageInt(), 1);
        EXPECT_EQ(record().Language, LocalizationManager::languageToString(LocalizationManager::intToLanguage(1)));

        Click(menu.muteMusic);
        Click(menu.muteSFX);
        StepSeconds(0.3f);
        EXPECT_TRUE(AudioManager::instance->getMuteMusic());
        EXPECT_TRUE(AudioManager::instance->getMuteSFX());
        EXPECT_EQ(menu.muteMusicImage->sprite, menu.MusicOffButton);
        EXPECT_EQ(menu.muteSFXImage->sprite, menu.SFXOffButton);

        PressKey(KeyCode::Escape);
        StepSeconds(0.8f);
        ASSERT_EQ(menu.state, menuState::main) << "back from the settings";
        PressKey(KeyCode::Escape);
        StepSeconds(0.4f);
        ASSERT_EQ(menu.exitPanel->GetComponent<Animator>()->currentStateName(), "In") << "the exit question";
        EXPECT_FALSE(Platform::QuitRequested());
        Click(menu.exitYesButton);
        EXPECT_TRUE(Platform::QuitRequested());
        // Quitting on the desktop ends as a lost focus does: the game saves.
        engine().SetApplicationFocus(false);
    }

    /// Ends this run of the game and starts the next on a copy of the same data folder's files.
    void Relaunch() {
        m_kept = fs::temp_directory_path() / ("tarnwhistle-playthrough-" + std::to_string(::getpid()));
        fs::remove_all(m_kept);
        fs::copy(dataDir(), m_kept, fs::copy_options::recursive);
        MenuWorld::TearDown();
        Platform::ResetQuit();
        SetUp();
        // The new folder holds only what the first run left in it (set-up saved a fresh record there).
        for (const auto& entry : fs::directory_iterator(dataDir())) fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(m_kept))
            fs::copy(entry.path(), fs::path(dataDir()) / entry.path().filename(), fs::copy_options::recursive);
        Prefs::Reload();
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        Launch();
    }

    fs::path m_kept;
};

/// What the second launch must find as the first left it.
struct Left {
    int coins, games, packs, missions, highScore;
    std::string selected, language;
    std::vector<std::string> unlocked;

    static Left Now() {
        const GameProgress& r = ProgressManager::Instance().progress;
        std::vector<std::string> unlocked = Characters::instance->UnlockedCharacters;
        std::sort(unlocked.begin(), unlocked.end());
        return {r.Coins, r.Stats_GamesPlayed, r.Stats_AllPacksOpened, r.Stats_MissionsCompleted, r.HighScore,
                Characters::instance->selectedCharacterName, r.Language, unlocked};
    }
};

TEST_F(Playthrough, AFreshVisitThroughEveryScreenIsFoundAsItWasLeftOnTheNextLaunch) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(FirstPlayIsTheTutorial());
    ASSERT_NO_FATAL_FAILURE(AMatchAndItsGameOverMenu());
    ASSERT_NO_FATAL_FAILURE(PacksUntilTheCoinsRunOut());
    const std::string chosen = AlbumChoosesAWonSticker();
    ASSERT_FALSE(chosen.empty());
    ASSERT_NO_FATAL_FAILURE(AMatchWithTheChosenCharacter(chosen));
    const int slot = CompleteAMissionByPlay();
    ASSERT_NE(slot, 0);
    ASSERT_NO_FATAL_FAILURE(CollectTheReward(slot));
    ASSERT_NO_FATAL_FAILURE(SettingsThenQuit());

    const Left before = Left::Now();
    EXPECT_GT(before.unlocked.size(), 1u);
    EXPECT_EQ(before.missions, 1);
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    const Left after = Left::Now();
    EXPECT_EQ(after.coins, before.coins);
    EXPECT_EQ(after.games, before.games);
    EXPECT_EQ(after.packs, before.packs);
    EXPECT_EQ(after.missions, before.missions);
    EXPECT_EQ(after.highScore, before.highScore);
    EXPECT_EQ(after.selected, chosen);
    EXPECT_EQ(after.language, before.language);
    EXPECT_EQ(after.unlocked, before.unlocked);
    EXPECT_EQ(LocalizationManager::instance->getActualLanguageInt(), 1) << "the menu speaks Spanish again";
    EXPECT_EQ(Get("Coins").GetComponent<Text>()->text, std::to_string(before.coins));
    EXPECT_TRUE(SlotOf(slot).redeemed) << "the collected reward stays collected";
    // The sound switches belong to the running game only: each launch starts with both sounds on.
    EXPECT_FALSE(AudioManager::instance->getMuteMusic());
    EXPECT_FALSE(AudioManager::instance->getMuteSFX());
    MenuManager& menu = Menu();
    EXPECT_EQ(menu.muteMusicImage->sprite, menu.MusicOnButton);
    for (const Ref<Button>& b : menu.HomeButtons()) EXPECT_TRUE(b->interactable) << b->gameObject().name();
    Click(menu.play);
    EXPECT_TRUE(StepUntil([] { return InScene("Game"); })) << "a returning player's play opens a match";
}

}  // namespace
}  // namespace tw::test
