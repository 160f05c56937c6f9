#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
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
#include "content/UiArt.h"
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
    // Shaped like a version but not marked as the game's: another program's, as in a shared ~/.cache.
    fs::create_directories(folder.File("00000000deadbeef/theirs"));
    // A link to a marked folder elsewhere: neither the link nor what it points at is the game's to remove.
    test::TempDataDir elsewhere{"tarnwhistle-elsewhere"};
    const DiskCache far(elsewhere.path(), "1111111111111111");
    ASSERT_TRUE(far.SavePicture("x", SmallPicture(1)));
    fs::create_symlink(far.folder(), folder.File("2222222222222222"));
    newer->RemoveOtherVersions();
    EXPECT_FALSE(fs::exists(disk->folder())) << "the old version's entries stay on disk";
    EXPECT_TRUE(fs::exists(newer->folder()));
    EXPECT_TRUE(fs::exists(folder.File("keep-me"))) << "a folder that is no version was removed";
    EXPECT_TRUE(fs::exists(folder.File("00000000deadbeef/theirs"))) << "another program's folder was removed";
    EXPECT_TRUE(fs::is_symlink(folder.File("2222222222222222")));
    EXPECT_TRUE(far.LoadPicture("x")) << "a link was followed";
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

/// Rewrites the payload of a cache entry with `change` and seals it again (checksum, lengths), as a
/// person making entries by hand would: only the game's own checks stand between it and the decoder.
void Reseal(const std::string& path, const std::function<void(std::string& payload)>& change) {
    Rewrite(path, [&](std::string& file) {
        constexpr std::size_t kTrailer = 24;  // checksum, payload length, text length, magic
        std::uint32_t payloadBytes = 0, textBytes = 0;
        std::memcpy(&payloadBytes, file.data() + file.size() - kTrailer + 8, 4);
        std::memcpy(&textBytes, file.data() + file.size() - kTrailer + 12, 4);
        std::string payload = file.substr(0, payloadBytes);
        const std::string texts = file.substr(payloadBytes, textBytes);
        const std::string magic = file.substr(file.size() - 8);
        change(payload);
        std::string body = payload + texts;
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : body) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        payloadBytes = static_cast<std::uint32_t>(payload.size());
        file = body;
        file.append(reinterpret_cast<const char*>(&hash), 8);
        file.append(reinterpret_cast<const char*>(&payloadBytes), 4);
        file.append(reinterpret_cast<const char*>(&textBytes), 4);
        file += magic;
    });
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::string& at, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[offset + std::size_t(i)] = char(value >> (24 - 8 * i));
}

/// A PNG header claiming `width` x `height`, with its own checksum right so that a decoder believes it.
void ClaimSize(std::string& png, std::uint32_t width, std::uint32_t height) {
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    PutBigEndian(png, 29, Crc32(png.substr(12, 17)));
}

// Entries that pass their checksum but are not what the game draws for the key: each is a miss, found
// before anything is decoded (a 30000 x 30000 claim would otherwise take gigabytes and minutes).
TEST_F(DiskCacheTest, AnEntryOfAnotherSizeOrFormatThanTheKeyDrawsIsAMiss) {
    const std::string key = "ui/panel/9x5";
    const std::pair<const char*, std::function<void(std::string&)>> forgeries[] = {
        {"30000 x 30000 pixels", [](std::string& png) { ClaimSize(png, 30000, 30000); }},
        {"another size than the key names", [](std::string& png) { ClaimSize(png, 5, 9); }},
        {"16-bit samples", [](std::string& png) { png[24] = 16; ClaimSize(png, 9, 5); }},
        {"not a PNG", [](std::string& png) { png[1] = 'J'; }},
    };
    for (const auto& [what, forge] : forgeries) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(disk->SavePicture(key, SmallPicture(9)));
        ASSERT_TRUE(disk->LoadPicture(key)) << "the honest entry reads back";
        Reseal(disk->PathOf(key, ".png"), forge);
        EXPECT_FALSE(disk->LoadPicture(key));
    }
    // A size the job declares wins over the key, and an entry of another size is not its picture.
    ASSERT_TRUE(disk->SavePicture("ui/unsized", SmallPicture(9)));
    EXPECT_TRUE(disk->LoadPicture("ui/unsized"));
    EXPECT_TRUE(disk->LoadPicture("ui/unsized", 9, 5));
    EXPECT_FALSE(disk->LoadPicture("ui/unsized", 9, 6));

    // Sounds: only the game's rate and layout, and no longer than its longest sound.
    const DiskCache::SoundFormat format{44100, 2, 1000};
    const std::pair<const char*, AudioClip> clips[] = {
        {"an absurd rate", AudioClip{"beep", 2000000000, 2, {1, 2}}},
        {"another layout", AudioClip{"beep", 44100, 7, {1, 2, 3, 4, 5, 6, 7}}},
        {"a half frame", AudioClip{"beep", 44100, 2, {1, 2, 3}}},
        {"longer than any sound", AudioClip{"beep", 44100, 2, std::vector<std::int16_t>(1002, 3)}},
    };
    ASSERT_TRUE(disk->SaveSound("beep", AudioClip{"beep", 44100, 2, {1, 2}}));
    EXPECT_TRUE(disk->LoadSound("beep", format));
    for (const auto& [what, clip] : clips) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(disk->SaveSound("beep", clip));
        EXPECT_FALSE(disk->LoadSound("beep", format));
    }
}

// Whatever sits in an entry's place (a folder, a pipe, a link to an endless device), the picture is
// drawn again: no exception escapes, nothing waits.
TEST_F(DiskCacheTest, WhatIsNoEntryInAnEntrysPlaceIsAMissNeverAnError) {
    const std::string key = "ui/small";
    const std::pair<const char*, std::function<void(const std::string&)>> plants[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        fs::create_directories(disk->folder());
        const std::string path = disk->PathOf(key, ".png");
        plant(path);
        EXPECT_FALSE(disk->LoadPicture(key));
        int draws = 0;
        const ArtCache::Picture picture = Fetch(key, [] { return SmallPicture(6); }, draws);
        EXPECT_EQ(draws, 1);
        ExpectSamePicture(*picture, SmallPicture(6));
        fs::remove_all(path);
    }
}

// Every kind of picture the game keeps declares the size it draws: the second launch reads each back
// (its file untouched) instead of refusing it and drawing it again.
TEST_F(DiskCacheTest, EveryKindOfPictureIsReadBackAtTheSizeItDeclares) {
    const CharacterData character = FirstCharacter();
    auto themes = GameData::LoadThemes(AssetPath("data/level_themes.json"));
    ASSERT_TRUE(themes) << themes.error;
    const ThemeData theme = themes.value->at(0);
    const auto drawAll = [&] {
        ArtCache art;
        art.Sticker(character);
        art.Frame(character, 6);
        art.StickerBackground(character);
        art.Behind(character);
        art.ShapePicture(character.shape);
        art.Step(theme, StepSprite::Plain);
        art.Step(theme, StepSprite::UpObstacle);
        for (BackgroundLayer layer : {BackgroundLayer::StaticBackground, BackgroundLayer::Background3,
                                      BackgroundLayer::Background2, BackgroundLayer::Background1})
            art.Layer(theme, layer);
        art.Decoration(theme, DecorationKind::cloud);
        art.PickupPicture(Pickup::Coin);
        art.PickupPicture(Pickup::ScoreFlag);
        art.Button(ButtonColor::green);
        art.RoundButton(ButtonColor::blue);
        art.Panel();
        art.IconGlyph(Icon::pause);
        art.TimeBarFrame();
        art.TimeBarFill();
        art.TimeBarStripes();
        art.Banner();
        art.Clear();  // the workers write every fresh picture before this returns
    };
    const auto files = [&] {
        std::map<std::string, std::uintmax_t> inodes;
        for (const auto& entry : fs::directory_iterator(disk->folder())) {
            struct stat info {};
            ::stat(entry.path().c_str(), &info);
            inodes[entry.path().filename().string()] = info.st_ino;
        }
        return inodes;
    };
    drawAll();
    const auto first = files();
    EXPECT_EQ(first.size(), 23u) << "22 pictures and the folder's mark";
    drawAll();
    EXPECT_EQ(files(), first) << "a picture was refused and drawn again";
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
