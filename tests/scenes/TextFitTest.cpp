#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "frontend/Language.h"
#include "frontend/LocalizationManager.h"
#include "frontend/LocalizedText.h"
#include "frontend/MenuManager.h"
#include "progression/StatisticsRenderer.h"
#include "scenes/MenuWorld.h"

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
    if (layout.fits) return {};
    std::ostringstream out;
    out << "overflows its box: " << layout.size.x << "x" << layout.size.y << " px at size " << layout.fontSize
        << " in " << label.rectTransform().rect().size().x * scale << "x"
        << label.rectTransform().rect().size().y * scale;
    return out.str();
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
/// in each language at each phone shape, keeps its words whole and within its box.
class TextFit : public MenuWorld, public ::testing::WithParamInterface<PhoneShape> {
public:
    /// Checks every label of the scene named `scene` in all six languages.
    void CheckScene(const FitScene& row) {
        std::vector<GameObject*> roots;
        if (Scene* scene = SceneManager::GetSceneByName(row.scene)) roots = scene->GetRootGameObjects();
        if (row.longLived)
            for (GameObject* root : SceneManager::PersistentScene().GetRootGameObjects()) roots.push_back(root);
        ASSERT_FALSE(roots.empty()) << row.scene << " is not loaded";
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

    int checked = 0;
};

const std::vector<FitScene>& Scenes() {
    static const std::vector<FitScene> scenes{
        {"MainMenu", false, nullptr, [](TextFit&) {
             if (StatisticsRenderer::instance) StatisticsRenderer::instance->UpdateStats();
         }},
        {"Album", true, nullptr, nullptr},
        {"Game", false, nullptr, nullptr},
        {"Tutorial", false, nullptr, nullptr},
        {"Packs", false, nullptr, nullptr},
        {"Shop", false, nullptr, nullptr},
    };
    return scenes;
}

TEST_P(TextFit, EveryLabelKeepsItsWordsWholeInsideItsBox) {
    const auto started = std::chrono::steady_clock::now();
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
    RecordProperty("labels", checked);
    RecordProperty("milliseconds", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - started)
                                                        .count()));
}

INSTANTIATE_TEST_SUITE_P(Phones, TextFit,
                         ::testing::Values(PhoneShape{1080, 1920}, PhoneShape{1080, 2160}, PhoneShape{1536, 2048},
                                           PhoneShape{1200, 2000}),
                         [](const auto& info) { return Describe(info.param); });

}  // namespace
}  // namespace tw::test
