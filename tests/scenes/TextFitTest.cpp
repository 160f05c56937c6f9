#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "collection/AlbumManager.h"
#include "collection/PacketsManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "frontend/ControlsPage.h"
#include "frontend/LiveCaption.h"
#include "frontend/MenuManager.h"
#include "progression/Characters.h"
#include "progression/StatisticsRenderer.h"
#include "scenes/MenuWorld.h"
#include "services/GPGSIds.h"
#include "services/HouseRewardCard.h"
#include "services/LocalGamesService.h"
#include "engine/Input.h"
#include "services/BoardSetup.h"
#include "services/ServiceScreens.h"
#include "words/Language.h"
#include "words/LocalizationManager.h"
#include "words/LocalizedText.h"

namespace tw::test {
namespace {

/// The words of a text in order, wherever its lines break (spaces and newlines only).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string PathOf(const GameObject& object) {
    return object.parent() ? PathOf(*object.parent()) + "/" + object.name() : object.name();
}

/// Screen pixels per interface unit of the canvas the label is drawn on: the scale the label has once
/// its pop-up or page is up and settled. Zero for a label on no canvas.
float RestingScale(const GameObject& object) {
    float scale = 0.0f;
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
            scale = canvas->effectiveScaleFactor();
    return scale;
}

/// The smallest text a player is asked to read: 12 px on the 540 x 960 window, which shows the
/// interface at half its reference units.
constexpr float kFloorUnits = 24.0f;

/// What is wrong with how `label` is set, or nothing.
std::string FitFault(Text& label) {
    const float scale = RestingScale(label.gameObject());
    const TextLayout layout = scale > 0.0f ? label.LayoutAt(scale) : label.Layout();

    std::string laidOut;
    for (const TextLine& line : layout.lines) laidOut += line.text + "\n";
    if (Words(laidOut) != Words(label.text)) return "breaks inside a word";
    if (layout.fits && layout.oneLineBox && layout.lines.size() > 1 && label.text.find('\n') == std::string::npos)
        return "wraps in a box made for one line (" + std::to_string(layout.lines.size()) + " lines at size " +
               std::to_string(layout.fontSize) + ")";
    // Whole pixels: a size rounded down at this scale still counts as the floor.
    if (layout.fits && scale > 0.0f && layout.fontSize + 1 < kFloorUnits * scale)
        return "draws at " + std::to_string(layout.fontSize) + " px, under the floor of " +
               std::to_string(kFloorUnits * scale) + " px at this size (12 px at 540x960)";
    if (layout.fits) return {};
    std::ostringstream out;
    out << "overflows its box: " << layout.size.x << "x" << layout.size.y << " px at size " << layout.fontSize
        << " in " << label.rectTransform().rect().size().x * scale << "x"
        << label.rectTransform().rect().size().y * scale;
    return out.str();
}

/// What is wrong with where a button's glyph sits beside its caption, or nothing: the two share a line,
/// so their middles are level (within a twentieth of the face's height).
std::string GlyphFault(Button& button) {
    GameObject* icon = button.gameObject().FindChild("Icon");
    GameObject* caption = button.gameObject().FindChild("Label");
    // A face that hides its glyph (a key's name takes the whole face) has nothing to line up.
    if (!icon || !caption || !icon->activeSelf()) return {};
    const RectF face = RectTransform::Of(button.gameObject()).screenRect();
    const RectF glyph = RectTransform::Of(*icon).screenRect();
    const RectF words = RectTransform::Of(*caption).screenRect();
    const float off = (glyph.y + glyph.h * 0.5f) - (words.y + words.h * 0.5f);
    if (face.h <= 0.0f || std::abs(off) <= face.h * 0.05f) return {};
    return "glyph " + std::to_string(off) + " px off its caption's middle on a face " + std::to_string(face.h) + " px tall";
}

class TextFit;

/// One scene as a player meets it: the long-lived objects and the menu are up before it opens.
struct FitScene {
    const char* scene;
    /// Whether the long-lived objects are checked with it (the album lives among them).
    bool longLived = false;
    /// After the scene has opened: brings up what shows text only when asked (none: nothing to do).
    std::function<void(TextFit&)> open;
    /// After each change of language: refills texts that their owners compose (none: nothing to do).
    std::function<void(TextFit&)> relabel;
};

/// Every label of every scene, on its pages, panels and pop-ups whether shown or hidden at the start,
/// in each language at each phone shape, keeps its words whole and within its box at a readable size,
/// and every button's glyph sits level with its caption.
class TextFit : public MenuWorld, public ::testing::WithParamInterface<PhoneShape> {
public:
    /// Checks every label of the row's scene in all six languages.
    void CheckScene(const FitScene& row) {
        std::vector<GameObject*> roots;
        if (Scene* scene = SceneManager::GetSceneByName(row.scene)) roots = scene->GetRootGameObjects();
        if (row.longLived)
            for (GameObject* root : SceneManager::PersistentScene().GetRootGameObjects()) roots.push_back(root);
        ASSERT_FALSE(roots.empty()) << row.scene << " is not loaded";
        for (GameObject* root : roots)
            for (Button* button : root->GetComponentsInChildren<Button>(true)) {
                const std::string fault = GlyphFault(*button);
                EXPECT_TRUE(fault.empty()) << row.scene << ", " << Describe(GetParam()) << ": "
                                           << PathOf(button->gameObject()) << " " << fault;
            }
        for (int index = 0; index < kLanguageCount; ++index) {
            // The menu's own chooser also rewrites the missions; elsewhere the manager relabels alone.
            if (GameObject* menu = Find("MenuManager"); menu && menu->GetComponent<MenuManager>())
                menu->GetComponent<MenuManager>()->changeLanguage(index);
            else
                LocalizationManager::instance->setLanguage(index);
            if (row.relabel) row.relabel(*this);
            const std::string language = languageToString(intToLanguage(index));
            for (GameObject* root : roots) {
                for (Text* label : root->GetComponentsInChildren<Text>(true)) {
                    // Labels of hidden pages never registered: give them this language as showing them would.
                    if (auto* localized = label->GetComponent<LocalizedText>()) localized->setText();
                    // Labels that say a state follow the language when their page next draws.
                    if (auto* live = label->GetComponent<LiveCaption>()) live->Refresh();
                    if (label->gameObject().parent())
                        if (auto* live = label->gameObject().parent()->GetComponent<LiveCaption>()) live->Refresh();
                    if (label->text.empty()) continue;
                    ++checked;
                    const std::string fault = FitFault(*label);
                    EXPECT_TRUE(fault.empty()) << row.scene << ", " << language << ", " << Describe(GetParam())
                                               << ": " << PathOf(label->gameObject()) << " \"" << label->text
                                               << "\" " << fault;
                }
            }
        }
    }

    void Open(const std::string& scene) {
        // Through the curtain, as the game's own buttons change scenes (the album is woken up this way).
        SceneLoader::instance->LoadScene(scene);
        ASSERT_TRUE(StepUntil([&] { return InScene(scene); })) << scene << " never opened";
        StepSeconds(1.0f);
    }

    /// A record that fills every number and name the screens show with a long one.
    static void LongValues() {
        GameProgress& r = ProgressManager::Instance().progress;
        r.Coins = 999999;
        r.HighScore = 99999;
        r.Stats_GamesPlayed = 99999;
        r.Stats_GameTime = 3 * 86400 + 23 * 3600 + 59 * 60 + 59;
        r.Stats_Steps = 9999999;
        r.Stats_Jumps = 999999;
        r.Stats_Crouches = 999999;
        r.Stats_AllTimeCoins = 9999999;
        r.Stats_AllPacksOpened = 99999;
    }

    ControlsPage* ControlsOfMenu() {
        GameObject* menu = Find("MenuManager");
        MenuManager* manager = menu ? menu->GetComponent<MenuManager>() : nullptr;
        return manager ? manager->controlsPage.get() : nullptr;
    }

    void LoseTheMatch() {
        Gesture(kMoveJump);  // the first step after the start is a plain one
        StepSeconds(3.0f);
        EXPECT_NE(Find("GameOverPanel"), nullptr) << "the game-over menu never came up";
    }

    void OpenAPack() {
        auto* shop = Get("PacketsManager").GetComponent<PacketsManager>();
        ASSERT_NE(shop, nullptr);
        shop->BuyPack();
        StepSeconds(2.0f);
        shop->OpenPack();
        StepSeconds(3.0f);
        ASSERT_TRUE(shop->GetNameText());
        EXPECT_FALSE(shop->GetNameText()->text.empty()) << "the pack showed no sticker name";
    }

    /// Half the achievements earned and a full board of long scores, for the service's pages.
    static void FillTheGamesService() {
        LocalGamesService& service = LocalGamesService::Current();
        constexpr std::int64_t kLastDayOf2026 = 1798675200;
        for (std::size_t i = 0; i < std::size(GPGSIds::kAchievements); i += 2)
            service.Unlock(GPGSIds::kAchievements[i], kLastDayOf2026);
        for (int i = 0; i < static_cast<int>(LocalGamesService::kMaxScores); ++i)
            service.AddScore(9999999 - i, kLastDayOf2026, "Kuby_Kuby");
    }

    /// The page built anew, as it is each time it opens, in the language of the moment.
    void ShowSheet(ServiceScreens::Sheet kind) {
        ServiceScreens& screens = *ServiceScreens::instance;
        screens.Close();
        screens.Show(kind);
        Step();
        ASSERT_TRUE(screens.isOpen());
    }

    /// Text typed into the open page's field.
    void Type(const std::string& text) {
        Input::QueueText(text);
        Step();
    }

    /// The reward card counting down, with the stickers still to find.
    void ShowRewardCard() {
        HouseRewardCard& card = *HouseRewardCard::instance;
        card.onEnded = [](const std::string&, ShowResult) {};
        card.Close();
        card.Open("rewardedVideo");
        Step();
        ASSERT_TRUE(card.IsOpen());
    }

    int checked = 0;
};

const std::vector<FitScene>& Scenes() {
    static const std::vector<FitScene> scenes{
        {"MainMenu", false, nullptr, [](TextFit& world) {
             if (StatisticsRenderer::instance) StatisticsRenderer::instance->UpdateStats();
             // The controls page's keys in this language, one of them waiting for a key.
             if (ControlsPage* controls = world.ControlsOfMenu()) {
                 controls->Localize();
                 if (!controls->listening()) controls->Listen(KeyBindings::Move::crouch, 0);
                 controls->Relabel();
             }
         }},
        // The games service's pages and the reward card, over the menu (they live among the long-lived objects).
        {"MainMenu", true, [](TextFit&) { TextFit::FillTheGamesService(); },
         [](TextFit& world) { world.ShowSheet(ServiceScreens::Sheet::achievements); }},
        {"MainMenu", true, nullptr, [](TextFit& world) { world.ShowSheet(ServiceScreens::Sheet::leaderboard); }},
        {"MainMenu", true, nullptr, [](TextFit& world) { world.ShowSheet(ServiceScreens::Sheet::privacy); }},
        // The online board's question, with a long address in its text and a full-length name typed.
        {"MainMenu", true, [](TextFit&) { BoardSetup::SetCommandLine("https://scores.tarnwhistle.example.org:8642", ""); },
         [](TextFit& world) {
             world.ShowSheet(ServiceScreens::Sheet::boardQuestion);
             world.Type("WWWWWWWWWWWWWWWW");
         }},
        {"MainMenu", true, [](TextFit&) {
             ServiceScreens::instance->Close();
             BoardSetup::SetCommandLine("", "");
         },
         [](TextFit& world) { world.ShowRewardCard(); }},
        // Every slot with its character's name in place of the locked mark.
        {"Album", true, [](TextFit&) {
             HouseRewardCard::instance->Close();
             if (!Characters::instance || !AlbumManager::instance) return;
             for (const Skin& skin : Characters::instance->CharactersArray)
                 Characters::instance->UnlockCharacter(skin.codeName);
             AlbumManager::instance->UpdateAlbum();
         }, nullptr},
        // The game-over menu, filled in by a first move that is wrong.
        {"Game", false, [](TextFit& world) { world.LoseTheMatch(); }, nullptr},
        {"Tutorial", false, nullptr, nullptr},
        // A pack bought and opened: the sticker's name on the reveal.
        {"Packs", false, [](TextFit& world) { world.OpenAPack(); }, nullptr},
        {"Shop", false, nullptr, nullptr},
    };
    return scenes;
}

TEST_P(TextFit, EveryLabelKeepsItsWordsWholeInsideItsBoxLevelWithItsGlyph) {
    Prefs::SetInt("TutorialLaunched", 1);
    LongValues();
    ProgressManager::Instance().SaveProgress(false);
    GamesServiceBackend::Install(std::make_shared<FixedGamesService>(true));
    OpenScene("Loading", GetParam(), false);
    // The loading screen while it still shows, once the languages are there to try.
    ASSERT_TRUE(StepUntil([] { return LocalizationManager::instance && LocalizationManager::instance->getReady(); }));
    ASSERT_TRUE(InScene("Loading") || SceneManager::ActiveSceneName() == "Loading");
    CheckScene({"Loading", true, nullptr, nullptr});
    ASSERT_TRUE(StepUntil(InMenu)) << "the start-up never reached the main menu";
    Settle();

    for (const FitScene& row : Scenes()) {
        if (!InScene(row.scene)) Open(row.scene);
        if (row.open) row.open(*this);
        CheckScene(row);
    }
    EXPECT_GT(checked, 0);
}

/// The check itself: a label each way wrong is named for what is wrong with it.
class TextFitCheck : public SceneWorld {};

TEST_F(TextFitCheck, NamesATextThatOverflowsOrWrapsInATitleBoxAndPassesOneThatFits) {
    Screen::SetSize(1080, 1920);
    GameObject& canvas = SceneManager::GetActiveScene().Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto label = [&](const char* text, Vector2 size, int fontSize, bool fitted) -> Text& {
        GameObject& object = canvas.CreateChild(text);
        RectTransform::Of(object).SetSizeDelta(size);
        Text& t = object.AddComponent<Text>();
        t.text = text;
        t.fontSize = fontSize;
        t.resizeTextForBestFit = fitted;
        t.resizeTextMinSize = fontSize / 2;
        t.resizeTextMaxSize = fontSize;
        return t;
    };
    Step();
    struct Case {
        Text& label;
        const char* fault;
    };
    const Case cases[] = {
        {label("Überspringen", {90, 40}, 40, false), "overflows its box"},
        {label("Pacotes de figurinhas", {60, 200}, 40, true), "overflows its box"},
        {label("Pacotes de figurinhas", {160, 60}, 40, true), "wraps in a box made for one line"},
        {label("Pacotes de figurinhas", {700, 60}, 40, true), ""},
        {label("Niño rico", {400, 60}, 20, false), "draws at 20 px, under the floor"},
        {label("Willkommen bei Tarnwhistle!", {420, 300}, 40, false), ""},
    };
    for (const Case& c : cases) {
        const std::string fault = FitFault(c.label);
        EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << c.label.text << ": " << fault;
        EXPECT_EQ(fault.empty(), std::string(c.fault).empty()) << c.label.text << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, TextFit, ::testing::ValuesIn(kPhoneShapes), ShapeName);

}  // namespace
}  // namespace tw::test
