#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/CharacterArt.h"
#include "content/DiskCache.h"
#include "content/GameData.h"
#include "content/SoundSynth.h"
#include "content/ThemeArt.h"
#include "support/TempDataDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

/// A disk cache in a temporary folder, installed for the generators while the test runs.
class DiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override { DiskCache::Install(disk); }
    void TearDown() override { DiskCache::Install(nullptr); }

    /// The picture of `key` through a fresh art cache; `draws` counts how often it had to be drawn.
    ArtCache::Picture Fetch(const std::string& key, const std::function<Bitmap()>& draw, int& draws) {
        ArtCache art;
        ArtCache::Picture picture = art.Get(key, [&] {
            ++draws;
            return draw();
        });
        art.Clear();  // waits for the workers, who write the fresh picture to disk
        return picture;
    }

    test::TempDataDir folder{"tarnwhistle-diskcache"};
    std::shared_ptr<const DiskCache> disk = std::make_shared<const DiskCache>(folder.path(), "0123456789abcdef");
};

CharacterData FirstCharacter() {
    auto roster = GameData::LoadCharacters(AssetPath("data/characters.json"));
    EXPECT_TRUE(roster) << roster.error;
    return roster.value->characters.at(0);
}

void ExpectSamePicture(const Bitmap& a, const Bitmap& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.name, b.name);
    EXPECT_TRUE(a.pixels == b.pixels) << "the cached picture differs from the drawn one";
}

TEST_F(DiskCacheTest, CachedPicturesAndSoundsAreIdenticalToFreshlyDrawnOnes) {
    const CharacterData character = FirstCharacter();
    auto themes = GameData::LoadThemes(AssetPath("data/level_themes.json"));
    ASSERT_TRUE(themes) << themes.error;
    const ThemeData theme = themes.value->at(0);
    // A sticker (soft edges: partly transparent pixels) and a layer (wide and mostly opaque).
    const std::pair<std::string, std::function<Bitmap()>> cases[] = {
        {"sticker", [character] { return CharacterArt::Sticker(character); }},
        {"layer", [theme] { return ThemeArt::Layer(theme, BackgroundLayer::Background2); }},
    };
    for (const auto& [key, draw] : cases) {
        SCOPED_TRACE(key);
        int draws = 0;
        const ArtCache::Picture drawn = Fetch(key, draw, draws);
        const ArtCache::Picture read = Fetch(key, draw, draws);
        EXPECT_EQ(draws, 1) << "the second launch drew the picture again";
        ExpectSamePicture(*read, *drawn);
        EXPECT_EQ(read->id, drawn->id) << "the same picture read back does not find its texture";
    }

    const AudioClipPtr music = SoundSynth::Music(MusicLoop::Menu);
    ASSERT_TRUE(disk->SaveSound("music", *music));
    const std::optional<AudioClip> heard = disk->LoadSound("music");
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->name, music->name);
    EXPECT_EQ(heard->sampleRate, music->sampleRate);
    EXPECT_EQ(heard->channels, music->channels);
    EXPECT_TRUE(heard->samples == music->samples);
}

Bitmap SmallPicture(std::uint8_t shade) {
    Bitmap picture = Bitmap::Make(9, 5, "small");
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(shade + i);
    return picture;
}

void Rewrite(const std::string& path, const std::function<void(std::string&)>& change) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    change(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(DiskCacheTest, ADamagedEntryIsIgnoredDrawnAgainAndRewritten) {
    const std::string key = "ui/small";
    const std::string path = disk->PathOf(key, ".png");
    const std::pair<const char*, std::function<void(std::string&)>> damages[] = {
        {"one byte of the picture flipped", [](std::string& b) { b[b.size() / 3] ^= 0x20; }},
        {"torn in the middle", [](std::string& b) { b.resize(b.size() / 2); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"the trailer's length changed", [](std::string& b) { b[b.size() - 12] ^= 1; }},
        {"a whole other file", [](std::string& b) { b = "not a picture at all, but long enough to hold a trailer"; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        int draws = 0;
        Fetch(key, [] { return SmallPicture(40); }, draws);
        ASSERT_TRUE(fs::exists(path));
        Rewrite(path, damage);
        EXPECT_FALSE(disk->LoadPicture(key));
        const ArtCache::Picture again = Fetch(key, [] { return SmallPicture(40); }, draws);
        EXPECT_EQ(draws, 2);
        ExpectSamePicture(*again, SmallPicture(40));
        const std::optional<Bitmap> rewritten = disk->LoadPicture(key);
        ASSERT_TRUE(rewritten) << "the picture drawn again was not written back";
        ExpectSamePicture(*rewritten, SmallPicture(40));
        for (const auto& entry : fs::directory_iterator(disk->folder()))
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << "a temporary file was left";
        fs::remove(path);
    }
}

TEST_F(DiskCacheTest, AnEntryOfAnotherKeyOrSoundIsNotTakenForThisOne) {
    ASSERT_TRUE(disk->SavePicture("a", SmallPicture(1)));
    fs::copy_file(disk->PathOf("a", ".png"), disk->PathOf("b", ".png"));
    EXPECT_FALSE(disk->LoadPicture("b"));
    AudioClip clip{"beep", 44100, 2, {1, -2, 3, -4}};
    ASSERT_TRUE(disk->SaveSound("beep", clip));
    Rewrite(disk->PathOf("beep", ".pcm"), [](std::string& b) { b[3] ^= 4; });
    EXPECT_FALSE(disk->LoadSound("beep"));
}

TEST_F(DiskCacheTest, AnotherContentVersionNeverReadsTheseEntriesAndClearsThemAway) {
    ASSERT_TRUE(disk->SavePicture("ui/small", SmallPicture(7)));
    const auto newer = std::make_shared<const DiskCache>(folder.path(), "fedcba9876543210");
    EXPECT_FALSE(newer->LoadPicture("ui/small"));
    DiskCache::Install(newer);
    int draws = 0;
    Fetch("ui/small", [] { return SmallPicture(8); }, draws);
    EXPECT_EQ(draws, 1) << "a picture of an older build was shown";

    fs::create_directories(folder.File("keep-me"));
    newer->RemoveOtherVersions();
    EXPECT_FALSE(fs::exists(disk->folder())) << "the old version's entries stay on disk";
    EXPECT_TRUE(fs::exists(newer->folder()));
    EXPECT_TRUE(fs::exists(folder.File("keep-me"))) << "a folder that is no version was removed";
}

TEST_F(DiskCacheTest, AnUnwritableFolderOnlyCostsTheDrawing) {
    std::ofstream(folder.File("a-file")) << "in the way";
    // A folder under a plain file cannot be made, even by root.
    const auto blocked = std::make_shared<const DiskCache>(folder.File("a-file/cache"));
    DiskCache::Install(blocked);
    EXPECT_FALSE(blocked->SavePicture("x", SmallPicture(3)));
    EXPECT_FALSE(blocked->SaveSound("x", AudioClip{"x", 44100, 1, {1, 2}}));
    int draws = 0;
    for (int launch = 0; launch < 2; ++launch) {
        const ArtCache::Picture picture = Fetch("ui/small", [] { return SmallPicture(5); }, draws);
        ExpectSamePicture(*picture, SmallPicture(5));
    }
    EXPECT_EQ(draws, 2);
    blocked->RemoveOtherVersions();  // nothing to list: must simply do nothing
}

TEST(DiskCacheFolder, TheGameOwnVariableWinsThenXdgThenHomeEachWithAFolderOfItsOwn) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/tmp/tw-own", "/x/cache", "/home/p", "/tmp/tw-own/Tarnwhistle"},  // a folder of its own in it
        {nullptr, "/x/cache", "/home/p", "/x/cache/Tarnwhistle"},
        {nullptr, "relative/cache", "/home/p", "/home/p/.cache/Tarnwhistle"},  // the XDG rules ignore it
        {nullptr, nullptr, "/home/p", "/home/p/.cache/Tarnwhistle"},
        {nullptr, nullptr, nullptr, ""},
    };
    const auto keep = [](const char* name) {
        const char* value = ::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    const char* names[] = {"TARNWHISTLE_CACHE_DIR", "XDG_CACHE_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = keep(names[i]);
    for (const Case& c : cases) {
        put(names[0], c.own);
        put(names[1], c.xdg);
        put(names[2], c.home);
        EXPECT_EQ(DiskCache::UserFolder(), c.folder);
    }
    for (int i = 0; i < 3; ++i) put(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
}  // namespace tw
