/*
 * Checks how a roster text becomes characters, stickers and frame folders, and how long the drawn
 * pictures are kept. One group of tests loads the shipped roster, follows its stickers through the
 * shared art cache and exercises the folder registry alone. The other writes small characters.json
 * texts into the data directory and expects each to be refused with a reason. Registry and cache
 * are process-wide, so the tests empty what they rely on, through the fixture or by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/ArtCache.h"
#include "content/CharacterArt.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/Characters.h"
#include "progression/RosterLoader.h"
#include "save/ProgressManager.h"
#include "support/FileBytes.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace tw {
namespace {

// The folder registry is static and outlasts a game world, so it is emptied on both sides of a
// test. A folder left by an earlier test would otherwise satisfy or spoil the HasFolder checks;
// the refused cases expect "Kuby_Kuby" to be absent.
class RosterLoaderTest : public test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Resources::Clear();
    }
    void TearDown() override {
        GameWorld::TearDown();
        Resources::Clear();
    }
};

TEST_F(RosterLoaderTest, ShippedRosterFillsTheCharactersWithPicturesAndFrameFolders) {
    GameObject& object = SceneManager::PersistentScene().Create("Characters");
    // The object stays inactive while it is filled, so the component wakes with its array and
    // initial character already in place.
    object.SetActive(false);
    auto& characters = object.AddComponent<Characters>();
    // Starting from a non-empty text shows that a successful fill clears the error rather than
    // just leaving it alone.
    std::string error = "untouched";
    ASSERT_TRUE(FillCharacters(characters, &error)) << error;
    EXPECT_EQ(error, "");
    object.SetActive(true);

    EXPECT_EQ(characters.CharactersArray.size(), 72u);
    EXPECT_EQ(characters.initialCharacter.codeName, "Kuby_Kuby");
    EXPECT_EQ(characters.selectedCharacterName, "Kuby_Kuby");
    for (const Skin& skin : characters.CharactersArray) {
        SCOPED_TRACE(skin.codeName);
        std::string display = skin.codeName;
        // The expected display name is the code name with underscores turned to spaces:
        // "Kuby_Kuby" gives "Kuby Kuby".
        for (char& ch : display)
            if (ch == '_') ch = ' ';
        EXPECT_EQ(skin.name, display);
        EXPECT_TRUE(skin.mainSprite && skin.backgroundSprite && skin.behindSprite && skin.shapeSprite);
        EXPECT_TRUE(Resources::HasFolder(skin.codeName));
    }

    // Frames are drawn only when a folder is first loaded, then kept.
    EXPECT_FALSE(ArtCache::Shared().Contains("frame/Barry_Balloon_0"));
    const std::vector<Resources::SpritePtr> frames = Resources::LoadAll("Barry_Balloon");
    ASSERT_EQ(frames.size(), 7u);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(frames[static_cast<std::size_t>(k)]->name, "Barry_Balloon_" + std::to_string(k));
    // This compares pointers, so a second load must hand back the very same sprite, not an equal
    // one drawn again.
    EXPECT_EQ(Resources::LoadAll("Barry_Balloon").front(), frames.front());

    const std::vector<Resources::SpritePtr> base = Resources::LoadAll(kPlayerFramesFolder);
    ASSERT_EQ(base.size(), 7u);
    EXPECT_EQ(base[6]->name, "Player_6");
    // The base frames are the initial character's pictures.
    EXPECT_EQ(base[6]->bitmap, Resources::LoadAll("Kuby_Kuby")[6]->bitmap);
}

// A sticker is drawn when a screen first shows it (or a curtain about to show it asks ahead), and let go
// once no screen has drawn it for a while; shown again, it comes back the same, texture id included.
TEST(RosterLoader, StickersAreDrawnWhenShownAndLetGoWhenNoScreenShowsThem) {
    ArtCache& art = ArtCache::Shared();
    // Without this, a sticker cached by an earlier test would break the check below that nothing
    // is drawn before it is shown.
    art.Clear();
    const std::vector<Skin> skins = LoadRoster(nullptr);
    // Three skins play three parts: the first is shown, the second is drawn ahead, and the third
    // must stay undrawn.
    ASSERT_GE(skins.size(), 3u);
    const Sprite& shown = *skins[0].mainSprite;
    const std::string key = "sticker/" + skins[0].codeName;
    const std::string ahead = "sticker/" + skins[1].codeName;
    EXPECT_FALSE(art.Contains(key)) << "drawn before any screen showed it";

    DrawStickersAhead(skins, {1, 999, -1});  // indices outside the roster are passed over
    // The sticker may not be ready when the call above returns, so this polls the cache up to 400
    // times, 5 ms apart (about two seconds), and stops as soon as the key appears.
    for (int wait = 0; wait < 400 && !art.Contains(ahead); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(art.Contains(ahead)) << "the curtain's sticker was not drawn ahead";
    EXPECT_FALSE(art.Contains("sticker/" + skins[2].codeName));

    std::vector<std::uint8_t> pixels;
    std::uint64_t id = 0;
    {
        // The inner block ends this shared pointer's life before the release calls. Held any
        // longer, it would itself keep the bitmap alive; only copies of the pixels and the id
        // leave the block.
        const std::shared_ptr<const Bitmap> picture = shown.FetchPixelsToShow();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, CharacterArt::kStickerSize);
        EXPECT_EQ(picture->name, skins[0].codeName);
        pixels = picture->pixels;
        id = picture->id;
    }
    // Letting go takes two looks. The first finds that the sticker was fetched since the previous
    // look and keeps it; the second finds no fetch in between, so both the sprite and the cache
    // drop the picture.
    ReleaseUnshownStickers(skins);
    EXPECT_TRUE(shown.bitmap) << "a sticker drawn since the last look was let go";
    ReleaseUnshownStickers(skins);
    EXPECT_FALSE(shown.bitmap) << "a sticker no screen drew is still held";
    EXPECT_FALSE(art.Contains(key));
    const std::shared_ptr<const Bitmap> again = shown.FetchPixelsToShow();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->pixels == pixels);
    EXPECT_EQ(again->id, id);
    art.Clear();
}

TEST(Resources, LoadsAFolderOnceUntilItIsRegisteredAgain) {
    Resources::Clear();
    int loads = 0;
    // The registry keeps this loader, which refers to the local counter, so the Clear at the end
    // must drop it before the test returns.
    auto loader = [&loads] {
        ++loads;
        return std::vector<Resources::SpritePtr>{
            Sprite::Create(std::make_shared<const Bitmap>(Bitmap::Make(1, 1, "a_0")))};
    };
    Resources::RegisterFolder("a", loader);
    // Registering only stores the loader; the first LoadAll runs it.
    EXPECT_EQ(loads, 0);
    const auto first = Resources::LoadAll("a");
    EXPECT_EQ(Resources::LoadAll("a"), first);
    EXPECT_EQ(Resources::Load("a", "a_0"), first.front());
    EXPECT_EQ(loads, 1);
    // An unknown name in a known folder gives null, while an unknown folder gives an empty list.
    // Neither runs the loader again.
    EXPECT_EQ(Resources::Load("a", "a_1"), nullptr);
    EXPECT_TRUE(Resources::LoadAll("b").empty());

    // Registering the name again discards what was loaded, so the next LoadAll runs the loader a
    // second time. Since "first" still holds the old sprites, the new ones cannot reuse their
    // addresses and the pointers must differ.
    Resources::RegisterFolder("a", loader);
    EXPECT_NE(Resources::LoadAll("a"), first);
    EXPECT_EQ(loads, 2);
    Resources::Clear();
}

/// A characters.json text with these characters (code name, shape), Kuby_Kuby starting.
std::string RosterJson(const std::vector<std::pair<std::string, std::string>>& characters) {
    std::string text = "{\"initialCharacter\": \"Kuby_Kuby\", \"characters\": [";
    for (const auto& [codeName, shape] : characters) {
        // The text ends in '[' before the first character and in '}' after each one, so the comma
        // goes only between entries.
        if (text.back() == '}') text += ", ";
        // Names and shapes are pasted in without escaping, so they must not contain quotes or
        // backslashes.
        text += "{\"codeName\": \"" + codeName + "\", \"shape\": \"" + shape +
                "\", \"collection\": \"orignal_collection\", \"colors\": {\"primary\": \"#4FA3F0\", "
                "\"secondary\": \"#FFD166\", \"accent\": \"#FF6B8B\"}}";
    }
    return text + "]}";
}

struct RefusedCase {
    const char* label;
    std::string json;  // empty: no file at all
    const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase. It prints the label in place of the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class RefusedRoster : public RosterLoaderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRoster, GivesNoCharactersAndSaysWhy) {
    const std::string path = dataDir() + "/characters.json";
    if (!GetParam().json.empty()) test::WriteFileBytes(path, GetParam().json);
    std::string error;
    // SetQuiet hands back the earlier setting, which is restored right after the load so that
    // later tests log as before.
    const bool quiet = Log::SetQuiet(true);
    const std::vector<Skin> skins = LoadRoster(path, &error);
    Log::SetQuiet(quiet);
    EXPECT_TRUE(skins.empty());
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    // Kuby_Kuby's own entry is sound in both written texts, so this shows that a refusal registers
    // no folder even for a character that was fine.
    EXPECT_FALSE(Resources::HasFolder("Kuby_Kuby"));
}

// Each text has one reason to be refused. The first holds all the named characters and repeats
// only Pepe_Pranks; the second leaves out only Blue_Bird.
INSTANTIATE_TEST_SUITE_P(RosterLoader, RefusedRoster,
                         ::testing::Values(RefusedCase{"DuplicateCodeName",
                                                       RosterJson({{"Kuby_Kuby", "square"},
                                                                   {"Random_Randy", "special"},
                                                                   {"Blue_Bird", "special"},
                                                                   {"Star_Stella", "special"},
                                                                   {"Pepe_Pranks", "circle"},
                                                                   {"Pepe_Pranks", "square"}}),
                                                       "duplicate code name \"Pepe_Pranks\""},
                                           RefusedCase{"MissingNamedCharacter",
                                                       RosterJson({{"Kuby_Kuby", "square"},
                                                                   {"Random_Randy", "special"},
                                                                   {"Star_Stella", "special"},
                                                                   {"Pepe_Pranks", "circle"}}),
                                                       "no \"Blue_Bird\""},
                                           RefusedCase{"MissingFile", "", "cannot be read"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             // The label becomes part of the test's name, so it must be unique and
                             // use only letters, digits and underscores.
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace tw
