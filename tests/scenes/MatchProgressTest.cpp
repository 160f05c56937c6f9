// What a finished match leaves behind beyond its score: the day's missions and the lifetime statistics
// in the record, the localized texts of the match's interface, and the picture the share button sends.
// Every match here is played in the real "Game" scene by injected touches.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneWorld.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/LocalDate.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ShareSheet.h"
#include "engine/Text.h"
#include "frontend/NoticeBanner.h"
#include "progression/Characters.h"
#include "progression/MissionData.h"
#include "run/GameManager.h"
#include "run/PlayerController.h"
#include "services/LocalGamesService.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"
#include "services/SocialSharePic.h"
#include "words/LanguageFiles.h"
#include "words/LocalizationManager.h"
#include "words/LocalizedText.h"

namespace tw::test {
namespace {

constexpr LocalDate kToday{2026, 3, 14};

GameProgress& record() { return ProgressManager::Instance().progress; }

/// The record as the next run reads it from the save file.
GameProgress ReloadedRecord() {
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    return ProgressManager::Instance().progress;
}

/// The text of `key` in the shipped file of `l`, read without the game's own reader.
std::string Shipped(language l, const std::string& key) {
    for (const auto& [k, v] : ReadLanguageItems(ShippedLanguageFolder() + "/" + languageFileName(l)).items)
        if (k == key) return v;
    throw std::runtime_error("no \"" + key + "\" in " + languageFileName(l));
}

/// "New\nrecord!" as the banner shows it.
std::string OnOneLine(std::string text) {
    if (const auto lineBreak = text.find('\n'); lineBreak != std::string::npos) text[lineBreak] = ' ';
    return text;
}

/// The first template of the shipped set that `fits`.
Mission FirstTemplate(bool (*fits)(const Mission&)) {
    auto templates = MissionData::LoadMissions();
    if (!templates) throw std::runtime_error(templates.error);
    for (const Mission& m : *templates.value)
        if (fits(m)) return m;
    throw std::runtime_error("no such mission template");
}

class MatchProgress : public SceneWorld {
protected:
    void SetUp() override {
        SceneWorld::SetUp();
        SystemClock::SetToday(kToday);
        PlayGamesScript::ClearRecordedCalls();
    }
    void TearDown() override {
        SystemClock::SetDateSource({});
        ShareSheet::SetPicturesFolder({});
        ShareSheet::ClearLastShared();
        SceneWorld::TearDown();
    }

    void Open(PhoneShape shape = {1080, 1920}, bool draw = false) {
        OpenScene("Game", shape, draw);
        Step();
    }

    PlayerController& Player() { return *Get("Player").GetComponent<PlayerController>(); }
    GameManager& Match() {
        if (!GameManager::instance) throw std::runtime_error("no match manager");
        return *GameManager::instance;
    }
    std::string TextOf(const std::string& name) { return Get(name).GetComponent<Text>()->text; }
    static std::string TextOf(const LocalizedText& label) { return label.GetComponent<Text>()->text; }
    std::string CaptionOf(const std::string& button) {
        return Get(button).FindChild("Label")->GetComponent<Text>()->text;
    }

    /// The scene's labels that register with the localization manager.
    std::vector<LocalizedText*> Labels(bool includeHidden) {
        std::vector<LocalizedText*> labels;
        for (LocalizedText* label : Get("Canvas").GetComponentsInChildren<LocalizedText>(includeHidden))
            if (label->register_) labels.push_back(label);
        return labels;
    }

    void PlayMoves(int count) {
        StepSeconds(1.05f);  // touches count once the top bar is in
        for (int i = 0; i < count; ++i) {
            Gesture(Player().keyToPress);
            for (int f = 0; f < 120 && Player().moving; ++f) Step();
            Step();
        }
    }
    /// The wrong move for the step ahead; returns the move that step asked for.
    MoveCode Fail() {
        const MoveCode required = Player().keyToPress;
        Gesture(required == kMoveWalk ? kMoveJump : kMoveWalk);
        return required;
    }
    /// The end routine, the menu's delay and its slide.
    void WaitForTheGameOverMenu() { StepSeconds(2.6f); }
};

// --- Missions and statistics ----------------------------------------------------------------------

/// The record's death counters, in the order 'w', 'u', 'd', 't'.
std::vector<int> DeathCounters(const GameProgress& r) {
    return {r.Stats_StepDeaths, r.Stats_HoleDeaths, r.Stats_ObstacleDeaths, r.Stats_TimeDeaths};
}
std::vector<int> OneDeathOf(MoveCode cause) {
    const MoveCode order[] = {kMoveWalk, kMoveJump, kMoveCrouch, kMoveTimeOut};
    std::vector<int> counters(4, 0);
    for (int i = 0; i < 4; ++i)
        if (order[i] == cause) counters[i] = 1;
    return counters;
}

int GamesPlayedAs(const GameProgress& r, const std::string& codeName) {
    const auto found = r.Stats_CharacterGamesPlayed->find(codeName);
    return found == r.Stats_CharacterGamesPlayed->end() ? 0 : found->second;
}

/// How the match ends: a wrong move, or the time bar running out.
class MatchEnd : public MatchProgress, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchEnd, CountsTowardTheDaysMissionsAndTheStatistics) {
    const bool timeOut = GetParam();
    const Mission steps = FirstTemplate([](const Mission& m) {
        return m.cond.size() == 1 && !m.oneRun && m.cond[0].type == MissionType::steps;
    });
    const Mission jumps = FirstTemplate([](const Mission& m) {
        return m.cond.size() == 1 && !m.oneRun && m.cond[0].type == MissionType::jumps;
    });
    const Mission otherCharacter = FirstTemplate([](const Mission& m) {
        return m.isCharacterMission() && !m.oneRun && m.cond[0].type == MissionType::steps;
    });
    GameProgress& r = record();
    r.Language = "english";
    r.MissionToday = kToday.day;
    r.Mission1 = steps.ID;
    r.Mission1Progress = steps.cond[0].target - 2;
    r.Mission2 = jumps.ID;
    r.Mission3 = otherCharacter.ID;
    r.Mission3Name = "Eric Egg";
    Open();
    const GameProgress before = record();
    const std::string played = Characters::kFallbackCharacter;
    const int playedBefore = GamesPlayedAs(before, played);

    PlayMoves(3);
    const int jumped = Match().jumps, crouched = Match().crouchs;
    MoveCode cause = kMoveTimeOut;
    if (timeOut) {
        for (int f = 0; f < 40 * 60 && Player().ControlActive; ++f) Step();
    } else {
        cause = Fail();
    }
    ASSERT_FALSE(Player().ControlActive);
    const int seconds = static_cast<int>(Match().FullTime);
    if (timeOut) {
        EXPECT_GE(seconds, 15);
    }
    WaitForTheGameOverMenu();

    const GameProgress saved = ReloadedRecord();
    // The steps mission reached its target, the jumps mission counted this match's jumps, and the
    // mission for another character did not move.
    EXPECT_EQ(saved.Mission1Completed, 1);
    EXPECT_EQ(saved.Mission1Progress, steps.cond[0].target);
    EXPECT_EQ(saved.Stats_MissionsCompleted, before.Stats_MissionsCompleted + 1);
    EXPECT_EQ(saved.Mission2Completed, 0);
    EXPECT_EQ(saved.Mission2Progress, jumped);
    EXPECT_EQ(saved.Mission3, otherCharacter.ID);
    EXPECT_EQ(saved.Mission3Progress, 0);

    EXPECT_EQ(saved.Stats_GamesPlayed, before.Stats_GamesPlayed + 1);
    EXPECT_EQ(saved.Stats_Steps, before.Stats_Steps + 3);
    EXPECT_EQ(saved.Stats_Jumps, before.Stats_Jumps + jumped);
    EXPECT_EQ(saved.Stats_Crouches, before.Stats_Crouches + crouched);
    EXPECT_EQ(saved.Stats_GameTime, before.Stats_GameTime + seconds);
    EXPECT_EQ(DeathCounters(saved), OneDeathOf(cause)) << "death cause " << char(cause);
    EXPECT_EQ(GamesPlayedAs(saved, played), playedBefore + 1);
    const auto& calls = PlayGamesScript::RecordedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().operation, "AddScoreToLeaderboard");
    EXPECT_EQ(calls.back().value, 3);
}

INSTANTIATE_TEST_SUITE_P(Ends, MatchEnd, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TimeBarRunsOut" : "WrongMove"; });

// A match whose character was left to chance earns "Who are you?"; a chosen character does not.
TEST_F(MatchProgress, AMatchInRandomCharacterModeEarnsWhoAreYou) {
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random mode" : "a chosen character");
        Prefs::SetInt("RandomCharacter", random ? 1 : 0);
        PlayGamesScript::ClearRecordedCalls();
        if (Find("FadeBackground")) {
            Tap(TouchPointOf("RetryButton"));
            Step();
        } else {
            Open();
        }
        PlayMoves(1);
        Fail();
        WaitForTheGameOverMenu();
        int earned = 0;
        for (const auto& call : PlayGamesScript::RecordedCalls())
            if (call.operation == "UnlockAchievement" && call.id == GPGSIds::achievement_who_are_you) ++earned;
        EXPECT_EQ(earned, random ? 1 : 0);
    }
    EXPECT_TRUE(LocalGamesService::Current().IsUnlocked(GPGSIds::achievement_who_are_you));
}

TEST_F(MatchProgress, AMatchThatEndsOnANewDayCountsTowardTheNewDaysMissions) {
    const Mission steps = FirstTemplate([](const Mission& m) {
        return m.cond.size() == 1 && !m.oneRun && m.cond[0].type == MissionType::steps;
    });
    record().Language = "english";
    record().MissionToday = kToday.day;
    record().Mission1 = steps.ID;
    record().Mission1Progress = steps.cond[0].target - 2;
    record().Mission2 = steps.ID + 1;
    record().Mission3 = steps.ID + 2;
    Open();
    ASSERT_EQ(record().Mission1, steps.ID);

    PlayMoves(3);
    SystemClock::SetToday({kToday.year, kToday.month, kToday.day + 1});
    Fail();
    WaitForTheGameOverMenu();

    // Yesterday's nearly finished mission is gone: three new ones hold this match's counts, far from
    // any target.
    const GameProgress saved = ReloadedRecord();
    EXPECT_EQ(saved.MissionToday, kToday.day + 1);
    for (const auto& [completed, progress] : {std::pair{saved.Mission1Completed, saved.Mission1Progress},
                                              std::pair{saved.Mission2Completed, saved.Mission2Progress},
                                              std::pair{saved.Mission3Completed, saved.Mission3Progress}}) {
        EXPECT_EQ(completed, 0);
        EXPECT_LE(progress, 3);
    }
    EXPECT_EQ(saved.Stats_MissionsCompleted, 0);
}

// --- Languages -------------------------------------------------------------------------------------

TEST_F(MatchProgress, ASpanishPlayerSeesSpanishLabelsAndTheSpanishRecordBanner) {
    ASSERT_NE(Shipped(language::spanish, "newHiScoreText"), Shipped(language::english, "newHiScoreText"));
    record().Language = "spanish";
    record().HighScore = 2;
    ProgressManager::Instance().SaveProgress(false);
    Open();
    // Filled as the scene started, before any change of language.
    EXPECT_EQ(TextOf("GameOverText"), Shipped(language::spanish, "gameOverTitle"));
    EXPECT_EQ(CaptionOf("ContinueButton"), Shipped(language::spanish, "resumeButton"));

    PlayMoves(3);
    GameObject* banner = Find("NewRecord");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponentInChildren<Text>()->text, OnOneLine(Shipped(language::spanish, "newHiScoreText")));

    // The badge, hidden until this record, starts in the language of the record too.
    Fail();
    WaitForTheGameOverMenu();
    EXPECT_EQ(TextOf("BadgeText"), Shipped(language::spanish, "newRecordBadge"));
}

TEST_F(MatchProgress, ChangingTheLanguageRelabelsTheHudAndTheNextMatch) {
    record().Language = "german";
    Open();
    const std::vector<LocalizedText*> shown = Labels(false);
    ASSERT_FALSE(shown.empty());
    for (LocalizedText* label : shown)
        EXPECT_EQ(TextOf(*label), Shipped(language::german, label->identificador));

    for (int index = 0; index < kLanguageCount; ++index) {
        const language l = intToLanguage(index);
        SCOPED_TRACE(languageToString(l));
        LocalizationManager::instance->setLanguage(index);
        for (LocalizedText* label : shown)
            EXPECT_EQ(TextOf(*label), Shipped(l, label->identificador)) << label->identificador;
        // Every label of the match, hidden ones too, has room for this language's text.
        for (LocalizedText* label : Labels(true)) {
            Text& text = *label->GetComponent<Text>();
            const std::string kept = text.text;
            text.text = Shipped(l, label->identificador);
            EXPECT_TRUE(text.Layout().fits) << label->identificador << " \"" << text.text << "\"";
            text.text = kept;
        }
    }
    EXPECT_EQ(ReloadedRecord().Language, "italian");

    // The next match opens in the chosen language, and only its own labels are registered.
    LocalizationManager::instance->setLanguage(2);
    LoadScene("Game");
    Step();
    EXPECT_EQ(TextOf("PauseTitle"), Shipped(language::portuguese, "pauseTitle"));
    EXPECT_EQ(LocalizationManager::instance->inSceneTexts.size(), Labels(false).size());
}

TEST_F(MatchProgress, AMissingLanguageFileLeavesTheSceneTextsAndTheMatchPlaysOn) {
    // The test files lack german.json and every key of the game.
    record().Language = "german";
    record().HighScore = 2;
    ProgressManager::Instance().SaveProgress(false);
    EventSystem::Reset();
    Screen::SetSize(1080, 1920);
    RegisterScenes();
    BuildPersistentObjects(SceneManager::PersistentScene());
    ASSERT_TRUE(LocalizationManager::instance);
    LocalizationManager::instance->languageFolder = std::string(TW_TEST_FIXTURES) + "/lang";
    LocalizationManager::instance->inicializaDic();
    LoadScene("Game");
    Step();

    EXPECT_EQ(TextOf("GameOverText"), "Game over");
    EXPECT_EQ(TextOf("PauseTitle"), "Paused");
    EXPECT_EQ(CaptionOf("RetryButton"), "Play again");
    PlayMoves(3);
    EXPECT_EQ(Find("NewRecord")->GetComponentInChildren<Text>()->text, "New record!");
    Fail();
    WaitForTheGameOverMenu();
    EXPECT_TRUE(Get("FadeBackground").activeSelf());
    EXPECT_EQ(TextOf("MatchScore"), "3");
    const GameProgress saved = ReloadedRecord();
    EXPECT_EQ(saved.HighScore, 3);
    EXPECT_EQ(saved.Stats_GamesPlayed, 1);
}

// --- Sharing ---------------------------------------------------------------------------------------

/// A PNG read back as a frame of the screen.
Bitmap ReadPng(const std::string& path) {
    Bitmap bitmap;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return bitmap;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return bitmap;
    bitmap = Bitmap::Make(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                    bitmap.At(0, y));
    SDL_FreeSurface(rgba);
    return bitmap;
}

/// The share of the pixels inside `r` where two frames differ clearly.
float DifferingShare(const Bitmap& a, const Bitmap& b, const RectF& r) {
    int differing = 0, all = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(a.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(a.width, int(r.xMax())); ++x) {
            const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
            ++all;
            if (std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 30)
                ++differing;
        }
    return all ? float(differing) / float(all) : 0.0f;
}

TEST_F(MatchProgress, TheShareButtonSendsTheMatchsScreenWithoutItsButtonsAndTheMessageOfTheMatch) {
    ShareSheet::SetPicturesFolder(dataDir() + "/pictures");
    record().Language = "english";
    Open({360, 640}, true);

    struct Case {
        const char* name;
        int moves;
        const char* messageKey;
        bool byKeys;
    };
    // The first match beats the empty record; the second, shorter one does not.
    for (const Case c :
         {Case{"new record", 3, "shareHiScoreMessage", false}, Case{"no record", 1, "shareMatchMessage", true}}) {
        SCOPED_TRACE(c.name);
        // After the first match, a retry from its game-over menu.
        if (Find("FadeBackground")) {
            Tap(TouchPointOf("RetryButton"));
            Step();
        }
        PlayMoves(c.moves);
        Fail();
        WaitForTheGameOverMenu();
        ShareSheet::ClearLastShared();

        auto& share = *Get("ShareButton").GetComponent<SocialSharePic>();
        ASSERT_TRUE(NoticeBanner::instance);
        EXPECT_FALSE(NoticeBanner::instance->showing()) << "no notice before there is news";
        // By finger after the first match, by keys after the second: the ring then marks the share button.
        if (c.byKeys) {
            FocusNavigator* ring = FocusNavigator::Current();
            ASSERT_NE(ring, nullptr);
            Component* shareButton = Get("ShareButton").GetComponent<Button>();
            // Down to the row of round buttons, then right to its end.
            for (KeyCode key : {KeyCode::Down, KeyCode::Down, KeyCode::Right, KeyCode::Right, KeyCode::Right})
                if (ring->focused() != shareButton || !ring->ringVisible()) PressKey(key);
            ASSERT_EQ(ring->focused(), shareButton);
            PressKey(KeyCode::Return);
            ASSERT_TRUE(ring->ringVisible());
        } else {
            Tap(TouchPointOf("ShareButton"));
        }
        EXPECT_TRUE(share.isSharing);
        Step(6);
        EXPECT_FALSE(share.isSharing);

        const std::optional<ShareSheet::Shared> shared = ShareSheet::LastShared();
        ASSERT_TRUE(shared);
        EXPECT_EQ(shared->subject, "Tarnwhistle");
        EXPECT_EQ(shared->message, Shipped(language::english, c.messageKey));
        EXPECT_EQ(std::filesystem::path(shared->picture).parent_path(),
                  std::filesystem::path(dataDir() + "/pictures"));

        // The picture is the match's screen with its score, without the buttons and the ring around
        // them, which are back right after; a notice says where it went, clear of the buttons.
        const Bitmap picture = ReadPng(Platform::CacheFolder() + "/" + SocialSharePic::kFileName);
        ASSERT_EQ(picture.width, 360);
        Step();
        const Bitmap now = renderer->Screenshot();
        EXPECT_LT(DifferingShare(picture, now, RectTransform::Of(Get("MatchScore")).screenRect()), 0.02f);
        for (const char* name : {"RetryButton", "HomeButton", "AlbumButton", "ShareButton"})
            EXPECT_GT(DifferingShare(picture, now, RectTransform::Of(Get(name)).screenRect()), 0.3f) << name;
        if (c.byKeys) {
            // The band the ring draws in, just outside the button it marks.
            ASSERT_TRUE(FocusNavigator::Current()->focused());
            const RectF button = FocusNavigator::ScreenRectOf(*FocusNavigator::Current()->focused());
            const RectF band{button.x - 12, button.y - 12, button.w + 24, 10};
            EXPECT_GT(DifferingShare(picture, now, band), 0.3f) << "the ring was in the picture";
        }
        EXPECT_TRUE(NoticeBanner::instance->showing());
        const RectF notice = RectTransform::Of(*NoticeBanner::instance->panel).screenRect();
        for (const char* name : {"RetryButton", "HomeButton", "AlbumButton", "ShareButton"})
            EXPECT_TRUE(RectF::Intersect(notice, RectTransform::Of(Get(name)).screenRect()).empty())
                << "the notice covers " << name;
        EXPECT_EQ(NoticeBanner::instance->label->text, Shipped(language::english, "shareNotice"));
        StepSeconds(NoticeBanner::instance->shownFor + 0.1f);
        EXPECT_FALSE(NoticeBanner::instance->showing()) << "the notice goes by itself";
    }
}

}  // namespace
}  // namespace tw::test
