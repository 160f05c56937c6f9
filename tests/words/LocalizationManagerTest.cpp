/*
 * Runs the localization manager inside a small game world, from choosing the first language to
 * refreshing labels and the flag. A manager created by a scene takes its language from the
 * progress record, or from the system locale when the record is blank; inicializaDic then reads
 * the files, and a later frame makes it ready. Labels loaded after that show their texts, and
 * setLanguage refreshes the registered ones and saves the choice. The manager's static instance,
 * the progress singleton, the scene registry and the process environment are shared state, so the
 * fixture and the helpers put them in order around each run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "frontend/FlagImage.h"
#include "save/ProgressManager.h"
#include "support/GameWorld.h"
#include "words/LanguageFiles.h"
#include "words/LocalizationManager.h"
#include "words/LocalizedText.h"

namespace tw::test {
namespace {

// The same faulty folder that the file checker is tested on: German is missing, Portuguese is not
// valid JSON, French has a bad item and Italian a repeated key. Only English and Spanish load
// without a complaint.
const std::string kFixtureFolder = std::string(TW_TEST_FIXTURES) + "/lang";
// The first three take precedence over LANG in the usual locale rules, so all four are removed;
// otherwise a setting of the machine could override the LANG a test sets.
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

/// A match of the game's long-lived localization as the loading scene builds it, with the locale
/// variables of the machine put aside for the test.
class LocalizationTest : public GameWorld {
protected:
    void SetUp() override {
        // Done before the base SetUp, so that nothing started there sees the machine's locale.
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, as the pointer from getenv need not survive a
            // change of the environment. An unset variable is kept as nullopt, apart from one set
            // to an empty text.
            m_savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        GameWorld::SetUp();
    }
    void TearDown() override {
        // The world goes first, while the scenes are still registered and the test's locale is
        // still in place.
        GameWorld::TearDown();
        for (const char* scene : {"LocManager", "Labels", "MoreLabels"}) SceneRegistry::Unregister(scene);
        for (const auto& [name, value] : m_savedEnv) {
            // A variable that was unset before is removed again, so a LANG set by SystemLocale
            // does not reach later tests in the same process.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // Looked up anew on each call, because ResetInstance replaces the object behind it; a
    // reference to the record must not be kept across a reset.
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    /// The system as a desktop tells it: LANG only.
    static void SystemLocale(const char* lang) { ::setenv("LANG", lang, 1); }

    /// Opens a scene holding a new manager that reads `folder`; the manager moves to the persistent
    /// scene (or, when one lives already, destroys itself).
    LocalizationManager& StartManager(const std::string& folder = kFixtureFolder) {
        // The folder is captured by value because the builder runs later, when the scene loads. It
        // is set while the scene is built, well before inicializaDic reads from it.
        SceneRegistry::Register("LocManager", [folder](Scene& scene) {
            auto& manager = scene.Create("LocalizationManager").AddComponent<LocalizationManager>();
            manager.languageFolder = folder;
        });
        LoadScene("LocManager");
        // Returns the living instance and not the manager just built: when one existed already,
        // this is the older one.
        return *LocalizationManager::instance;
    }

    /// The loader's part at start-up: reads the files and waits until they are in.
    void LoadTexts() {
        // Needs StartManager first, since it goes through the static instance. The Step is
        // required: the manager is not ready in the frame in which it reads the files.
        LocalizationManager::instance->inicializaDic();
        Step();
        // A failed ASSERT leaves only this helper, and the calling test still goes on.
        ASSERT_TRUE(LocalizationManager::instance->getReady());
    }

    /// Ends the run's manager, as quitting the game would.
    void EndManager() {
        // The instance is checked only after a Step, which lets the destruction take effect. A
        // reference obtained from StartManager is dead from here on.
        Destroy(LocalizationManager::instance->gameObject());
        Step();
        ASSERT_FALSE(LocalizationManager::instance);
    }

    /// A scene with the same key on the three kinds of label, each showing "scene text" as built:
    /// "Plain" (interface text) and "RichUI" (interface rich text) under a canvas, "RichWorld" outside.
    static void RegisterLabels(const std::string& sceneName, const std::string& key) {
        // The common starting text is a marker: a label that still shows "scene text" was never
        // written to, which tells a failed lookup from a successful one.
        SceneRegistry::Register(sceneName, [key](Scene& scene) {
            GameObject& canvas = scene.Create("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& plain = canvas.CreateChild("Plain");
            plain.AddComponent<Text>().text = "scene text";
            plain.AddComponent<LocalizedText>().identificador = key;
            GameObject& richUi = canvas.CreateChild("RichUI");
            richUi.AddComponent<RichText>().text = "scene text";
            richUi.AddComponent<LocalizedText>().identificador = key;
            GameObject& world = scene.Create("RichWorld");
            world.AddComponent<RichText>().text = "scene text";
            world.AddComponent<LocalizedText>().identificador = key;
        });
    }

    // Also used for objects that carry only a RichText, so it relies on the lookup for Text
    // finding rich labels too.
    std::string Shown(const std::string& object) { return Get(object).GetComponent<Text>()->text; }

private:
    // Each variable's name with its value before the test, in the order they were put aside;
    // nullopt means it was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnv;
};

TEST_F(LocalizationTest, FirstRunTakesTheSystemLanguageIntoTheRecord) {
    struct Case {
        const char* lang;
        language expected;
    };
    // The region does not matter (de_AT gives German), and a locale outside the six languages, or
    // the neutral C, gives English.
    const Case cases[] = {
        {"es_ES.UTF-8", language::spanish}, {"de_AT.UTF-8", language::german},
        {"ru_RU.UTF-8", language::english}, {"ja_JP.UTF-8", language::english},
        {"C.UTF-8", language::english},
    };
    for (const Case& c : cases) {
        SystemLocale(c.lang);
        // A blank name in the record is what makes this a first run; without it the second case
        // would keep the Spanish stored by the first.
        record().Language.clear();
        LocalizationManager& manager = StartManager();
        EXPECT_EQ(manager.getActualLanguage(), c.expected) << c.lang;
        EXPECT_EQ(record().Language, languageToString(c.expected)) << c.lang;
        // The manager must be gone before the next case, or the new one would give way to it and
        // the old language would stay.
        EndManager();
    }
}

TEST_F(LocalizationTest, LaterRunsKeepTheRecordedLanguageWhateverTheSystemSays) {
    SystemLocale("es_ES.UTF-8");
    StartManager();
    ASSERT_EQ(record().Language, "spanish");
    // The record has to reach the disk here, because the reset below discards the copy in memory.
    ASSERT_TRUE(ProgressManager::Instance().SaveProgress(false));
    EndManager();

    // The next launch: a fresh record manager that has not loaded yet, on a system now in German.
    ProgressManager::ResetInstance();
    // A system language different from the recorded one shows which source won: German here would
    // mean that the record was ignored.
    SystemLocale("de_DE.UTF-8");
    LocalizationManager& manager = StartManager();
    EXPECT_TRUE(ProgressManager::Instance().ProgressHasLoaded) << "the manager loads the record it reads";
    EXPECT_EQ(manager.getActualLanguage(), language::spanish);
    EXPECT_EQ(record().Language, "spanish");
}

TEST_F(LocalizationTest, ARecordedNameThatIsNoLanguageReadsAsEnglish) {
    // French is neither the recorded name nor the fallback, so a manager that consulted the system
    // in this case would be noticed.
    SystemLocale("fr_FR.UTF-8");
    record().Language = "klingon";
    EXPECT_EQ(StartManager().getActualLanguage(), language::english);
    EXPECT_EQ(record().Language, "klingon") << "only the first run writes the name";
}

TEST_F(LocalizationTest, OneManagerPerRun) {
    record().Language = "italian";
    LocalizationManager& first = StartManager();
    // Changed between the two loads so that a second manager taking over would show up as German.
    record().Language = "german";
    StartManager();  // a second load of the scene that carries one
    Step();
    // Compares addresses, so a replacement that happened to have the right language would fail as
    // well.
    EXPECT_EQ(LocalizationManager::instance.get(), &first);
    EXPECT_EQ(first.getActualLanguage(), language::italian);
}

TEST_F(LocalizationTest, LookupsAnswerInTheCurrentLanguageOnceTheFilesAreIn) {
    record().Language = "english";
    LocalizationManager& manager = StartManager();
    EXPECT_EQ(manager.getAvailableLanguages(), 6);
    // An absent text is nullopt, not an empty string, so callers can tell "no text" from a text
    // that is empty.
    EXPECT_EQ(manager.getText("greeting"), std::nullopt) << "nothing is read before the loader asks";
    manager.inicializaDic();
    EXPECT_FALSE(manager.getReady()) << "ready only a frame after the last file";
    Step();
    ASSERT_TRUE(manager.getReady());

    EXPECT_EQ(manager.getText("greeting"), "Hello");
    EXPECT_EQ(manager.getText("no such key"), std::nullopt);
    // Takes the language index, where 1 is Spanish. The new texts are there at once, without
    // another load or Step, because inicializaDic read all the languages.
    manager.setLanguage(1);
    EXPECT_EQ(manager.getText("greeting"), "Hola");
    EXPECT_EQ(manager.getText("farewell"), "Adiós");
}

TEST_F(LocalizationTest, SetLanguageTakesALanguageIndexAndSavesTheChoice) {
    struct Case {
        int index;
        language expected;
        int expectedIndex;
    };
    // Out-of-range indexes are stored as what they turn into: 7 after Italian gives English, index
    // 0 and the name "english", never 7 itself.
    const Case cases[] = {
        {1, language::spanish, 1}, {0, language::english, 0}, {2, language::portuguese, 2},
        {5, language::italian, 5}, {7, language::english, 0}, {-3, language::english, 0},
        {4, language::german, 4},
    };
    LocalizationManager& manager = StartManager();
    for (const Case& c : cases) {
        manager.setLanguage(c.index);
        EXPECT_EQ(manager.getActualLanguage(), c.expected) << c.index;
        EXPECT_EQ(manager.getActualLanguageInt(), c.expectedIndex) << c.index;
        // What the next launch reads.
        ProgressManager::ResetInstance();
        // Loading into a fresh record manager proves that setLanguage wrote to disk; the old
        // object would hold the name even if nothing had been saved. The localization manager
        // lives on through the reset, so the loop can keep using it.
        ProgressManager::Instance().LoadProgress();
        EXPECT_EQ(record().Language, languageToString(c.expected)) << c.index;
    }
}

TEST_F(LocalizationTest, BrokenFilesAreLoggedOnceEachAndTheGameGoesOn) {
    record().Language = "german";  // the language whose file is missing
    LocalizationManager& manager = StartManager();
    ::testing::internal::CaptureStderr();
    manager.inicializaDic();
    // More frames than readiness needs, so that a complaint repeated in later frames would be
    // counted too.
    Step(3);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(manager.getReady()) << "start-up must not wait for the broken files";

    auto lines = [&log](const std::string& name) {
        int count = 0;
        std::istringstream in(log);
        // Adds 1 for each line that contains the name, however often it occurs in that line.
        for (std::string line; std::getline(in, line);) count += line.find(name) != std::string::npos;
        return count;
    };
    EXPECT_EQ(lines("portuguese.json"), 1) << log;
    EXPECT_EQ(lines("german.json"), 1) << log;
    EXPECT_EQ(lines("french.json"), 1) << log;
    EXPECT_EQ(lines("italian.json"), 1) << log;
    EXPECT_EQ(lines("english.json"), 0) << log;
    EXPECT_EQ(lines("spanish.json"), 0) << log;

    // German has no texts: its labels keep what the scene gave them.
    RegisterLabels("Labels", "greeting");
    // Loaded only after the texts are in, so a label left unchanged means that German has no text
    // for it, not that it came too early.
    LoadScene("Labels");
    Step();
    EXPECT_EQ(Shown("Plain"), "scene text");
    EXPECT_EQ(manager.getText("greeting"), std::nullopt);
    // All or nothing for a file that does not parse: even a key that stands before the fault is
    // not available.
    manager.setLanguage(2);  // portuguese.json is cut off: nothing of it is taken
    EXPECT_EQ(manager.getText("greeting"), std::nullopt);
    EXPECT_EQ(Shown("Plain"), "scene text");

    // The sound items of a file with a bad one are kept, and a repeated key keeps its first text.
    manager.setLanguage(3);
    EXPECT_EQ(manager.getText("greeting"), "Bonjour");
    EXPECT_EQ(manager.getText("playButton"), "Jouer");
    // The label found no text in two languages and still follows this change, so a failed lookup
    // must neither overwrite a label nor drop it from the list.
    EXPECT_EQ(Shown("Plain"), "Bonjour");
    manager.setLanguage(5);
    // Italian holds "greeting" twice, and the first text wins, as it does in the map of the file
    // tests.
    EXPECT_EQ(manager.getText("greeting"), "Ciao");
    EXPECT_EQ(manager.getText("farewell"), "Arrivederci");
}

TEST_F(LocalizationTest, EveryKindOfLabelShowsTheTextAndFollowsAChange) {
    record().Language = "english";
    LocalizationManager& manager = StartManager();
    LoadTexts();
    RegisterLabels("Labels", "greeting");
    LoadScene("Labels");
    Step();

    auto& ui = *Get("RichUI").GetComponent<LocalizedText>();
    auto& world = *Get("RichWorld").GetComponent<LocalizedText>();
    // Exactly one of the three references is set, depending on the kind of text and on whether a
    // canvas is above it: proTextGUI under a canvas, proText outside one.
    EXPECT_TRUE(ui.proTextGUI && !ui.proText && !ui.text);
    EXPECT_TRUE(world.proText && !world.proTextGUI && !world.text);
    for (const char* label : {"Plain", "RichUI", "RichWorld"}) EXPECT_EQ(Shown(label), "Hello") << label;

    manager.setLanguage(1);
    for (const char* label : {"Plain", "RichUI", "RichWorld"}) EXPECT_EQ(Shown(label), "Hola") << label;

    // A label gone with its object is passed over.
    Destroy(Get("RichWorld"));
    Step();
    // The refresh has to skip the destroyed label and still reach the others in the same pass.
    manager.setLanguage(3);
    EXPECT_EQ(Shown("Plain"), "Bonjour");
    EXPECT_EQ(Shown("RichUI"), "Bonjour");
}

TEST_F(LocalizationTest, UnregisteredLabelsAreLeftToTheirOwners) {
    record().Language = "english";
    LocalizationManager& manager = StartManager();
    LoadTexts();
    SceneRegistry::Register("Labels", [](Scene& scene) {
        GameObject& canvas = scene.Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& owned = canvas.CreateChild("Owned");
        owned.AddComponent<Text>().text = "scene text";
        auto& label = owned.AddComponent<LocalizedText>();
        label.identificador = "greeting";
        // Set while the scene is being built, before the label has a chance to enter the manager's
        // list or to fill its text.
        label.register_ = false;
    });
    LoadScene("Labels");
    Step();
    auto& label = *Get("Owned").GetComponent<LocalizedText>();
    EXPECT_EQ(Shown("Owned"), "scene text");
    EXPECT_TRUE(manager.inSceneTexts.empty());

    // Reaches registered labels only, so this one stays as it was although "greeting" has a
    // Spanish text.
    manager.setLanguage(1);
    EXPECT_EQ(Shown("Owned"), "scene text");
    // The owner re-keys it and fills it.
    label.setId("farewell");
    EXPECT_EQ(Shown("Owned"), "scene text") << "setId does not refresh";
    // Uses the new key and the language current at this moment: "farewell" in Spanish, although
    // the label was created while English was set.
    label.setText();
    EXPECT_EQ(Shown("Owned"), "Adiós");
}

TEST_F(LocalizationTest, LabelsOfTheNextScenePickTheLanguageUp) {
    record().Language = "english";
    LocalizationManager& manager = StartManager();
    LoadTexts();
    RegisterLabels("Labels", "greeting");
    RegisterLabels("MoreLabels", "farewell");
    LoadScene("Labels");
    Step();
    manager.setLanguage(1);

    // What the scene loader does on every change.
    manager.clearTextObjects();
    // The list is cleared before the load, not after it, since the new scene's labels add
    // themselves and would be lost to a later clear.
    LoadScene("MoreLabels");
    Step();
    for (const char* label : {"Plain", "RichUI", "RichWorld"}) EXPECT_EQ(Shown(label), "Adiós") << label;
    // Three, not six: the labels of the first scene must not linger beside the new ones. The loop
    // below then checks that each entry is alive and belongs to the second scene.
    ASSERT_EQ(manager.inSceneTexts.size(), 3u);
    for (const auto& label : manager.inSceneTexts) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->identificador, "farewell");
    }
}

TEST_F(LocalizationTest, FontAndColourGoToTheRichLabel) {
    SceneRegistry::Register("Labels", [](Scene& scene) {
        GameObject& canvas = scene.Create("Canvas");
        canvas.AddComponent<Canvas>();
        // Carries both kinds of text, to show that the rich one is preferred and the plain one
        // left alone.
        GameObject& both = canvas.CreateChild("Both");
        both.AddComponent<Text>();
        both.AddComponent<RichText>();
        both.AddComponent<LocalizedText>();
        GameObject& world = scene.Create("World");
        world.AddComponent<RichText>();
        world.AddComponent<LocalizedText>();
    });
    // No manager is started and no Step follows, so setting colour and font has to work without
    // either.
    LoadScene("Labels");

    for (const char* name : {"Both", "World"}) {
        GameObject& object = Get(name);
        auto& label = *object.GetComponent<LocalizedText>();
        // "World" has no plain Text, so there this reads the rich label's colour; the value is
        // compared only if PlainTextOf finds a plain label.
        const Color plainBefore = object.GetComponent<Text>()->color;
        label.setColor(Color(1.0f, 0.0f, 0.0f));
        label.setFontAsset(FontStyle::Bold);
        RichText& rich = *object.GetComponent<RichText>();
        EXPECT_EQ(rich.color, Color(1.0f, 0.0f, 0.0f)) << name;
        EXPECT_EQ(rich.fontStyle, FontStyle::Bold) << name;
        if (Text* plain = PlainTextOf(object)) {
            EXPECT_EQ(plain->color, plainBefore) << name;
            EXPECT_EQ(plain->fontStyle, FontStyle::Normal) << name;
        }
    }
}

TEST_F(LocalizationTest, TheFlagShowsTheCurrentLanguage) {
    record().Language = "spanish";
    StartManager();
    std::vector<std::shared_ptr<const Sprite>> flags;
    // Listed by language index, not by enumeration value: Spanish must be at 1, and its
    // enumeration value 0 would pick the English flag. The sprites need no texture, as they are
    // only compared by pointer.
    for (const char* name : {"en", "es", "pt", "fr", "de", "it"})
        flags.push_back(Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 100.0f, name));
    // Copying the list copies shared pointers, so the component holds the very sprites that the
    // checks below compare with.
    SceneRegistry::Register("Labels", [flags](Scene& scene) {
        GameObject& canvas = scene.Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& flag = canvas.CreateChild("Flag");
        flag.AddComponent<Image>();
        flag.AddComponent<FlagImage>().flags = flags;
    });
    LoadScene("Labels");
    Step();
    Image& image = *Get("Flag").GetComponent<Image>();
    EXPECT_EQ(image.sprite, flags[1]);

    FlagImage& flag = *Get("Flag").GetComponent<FlagImage>();
    flag.changeFlag(4);
    EXPECT_EQ(image.sprite, flags[4]);
    // The first index past the list and a negative one leave the flag as it was; they do not fall
    // back to English as setLanguage does.
    for (int outside : {6, -1}) {
        flag.changeFlag(outside);
        EXPECT_EQ(image.sprite, flags[4]) << outside;
    }
}

TEST_F(LocalizationTest, TheShippedFilesLoadWhole) {
    LocalizationManager& manager = StartManager("lang");
    ::testing::internal::CaptureStderr();
    manager.inicializaDic();
    Step();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Any output at all while loading fails the test, not just lines that name a language file.
    EXPECT_EQ(log, "");
    ASSERT_TRUE(manager.getReady());
    for (int i = 0; i < kLanguageCount; ++i) {
        const language l = intToLanguage(i);
        const auto items = ReadLanguageItems(ShippedLanguageFolder() + "/" + languageFileName(l)).items;
        ASSERT_NE(manager.dictionaries[l], nullptr);
        // The raw reader keeps repeated keys while the dictionary holds each key once, so the
        // sizes agree only if no item was dropped and no key occurs twice.
        EXPECT_EQ(manager.dictionaries[l]->size(), items.size()) << languageFileName(l);
        manager.setLanguage(i);
        const std::optional<std::string> banner = manager.getText("newHiScoreText");
        // Stops the test before the next line would dereference an empty optional.
        ASSERT_TRUE(banner) << languageFileName(l);
        EXPECT_NE(banner->find('\n'), std::string::npos) << languageFileName(l);
    }
    manager.setLanguage(2);
    EXPECT_EQ(manager.getText("playButton"), "Jogar");
}

}  // namespace
}  // namespace tw::test
