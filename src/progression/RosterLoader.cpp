/*
 * Turns the character data into the album's skins and registers the folders their in-game frames
 * come from. The data is read and checked first, then a skin is built per character, and the
 * folders are registered last, so a refused roster registers nothing. Stickers are made lazily:
 * each one's drawing job is also kept in a mutex-guarded map by code name, from which
 * DrawStickersAhead can start it early, while ReleaseUnshownStickers drops pictures that have gone
 * unused.
 */
#include "progression/RosterLoader.h"

#include <map>
#include <memory>
#include <mutex>

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/CharacterArt.h"
#include "content/GameData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "progression/Characters.h"

namespace tw {
namespace {

// The logic picks these by name, so a roster without one of them cannot be played.
constexpr const char* kNamedCharacters[] = {Characters::kFallbackCharacter, Characters::kRandomCharacter,
                                            Characters::kFollowCharacter, Characters::kRateCharacter};

std::shared_ptr<const Sprite> Picture(ArtCache::Picture bitmap) { return Sprite::Create(std::move(bitmap)); }

/// The frames of one character, their pivot at the feet; named `prefix` + frame key.
std::vector<Resources::SpritePtr> Frames(const CharacterData& character, const std::string& prefix) {
    // The foot row is turned into a height from the bottom edge: feet three quarters of the way
    // down a frame would give a pivot y of 0.25.
    const Vector2 pivot{0.5f,
                        1.0f - static_cast<float>(CharacterArt::kFrameFootY) / CharacterArt::kFrameSize};
    std::vector<Resources::SpritePtr> frames;
    for (int k = 0; k < CharacterArt::kFrameCount; ++k)
        frames.push_back(Sprite::Create(ArtCache::Shared().Frame(character, k), {}, pivot,
                                        kFramePixelsPerUnit, prefix + "_" + std::to_string(k)));
    return frames;
}

/// What draws each character's sticker, by code name, for drawing a screen's stickers ahead.
std::mutex g_stickerMutex;
std::map<std::string, ArtCache::Job, std::less<>> g_stickerJobs;

/// A sticker is drawn when a screen first shows it and let go when no screen has shown it for a while
/// (ReleaseUnshownStickers): 72 of them would be the largest share of the game's memory.
std::shared_ptr<const Sprite> StickerSprite(const CharacterData& character) {
    ArtCache::Job job = ArtCache::Shared().StickerJob(character);
    job.loose = true;
    {
        std::lock_guard lock(g_stickerMutex);
        // The map takes its copy before the job is moved into the lambda below; the other order
        // would store a moved-from job. Loading a roster again replaces the entry of the same code
        // name.
        g_stickerJobs[character.codeName] = job;
    }
    // The lambda owns its job, so drawing the sticker again after a release needs neither the map
    // nor its lock.
    return Sprite::CreateLater(CharacterArt::kStickerSize, CharacterArt::kStickerSize,
                               [job = std::move(job)] { return ArtCache::Shared().Get(job); }, character.codeName);
}

// Logs the message, hands it to the caller if an error string was given, and returns the empty
// list that stands for a refused roster.
std::vector<Skin> Refuse(const std::string& message, std::string* error) {
    Log::Error("Character roster refused: " + message);
    if (error) *error = message;
    return {};
}

}  // namespace

// Each loader captures its own copy of the character, because it may run long after the roster
// passed in is gone; LoadRoster's is destroyed when that function returns. The base frames are the
// initial character's art under the kPlayerFramesFolder prefix, and that folder is not registered
// when the initial character isn't found.
void RegisterCharacterFolders(const RosterData& roster) {
    for (const CharacterData& character : roster.characters)
        Resources::RegisterFolder(character.codeName,
                                  [character] { return Frames(character, character.codeName); });
    if (const CharacterData* initial = roster.Find(roster.initialCharacter))
        Resources::RegisterFolder(kPlayerFramesFolder,
                                  [base = *initial] { return Frames(base, kPlayerFramesFolder); });
}

std::vector<Skin> LoadRoster(const std::string& path, std::string* error, std::string* initialCharacter) {
    const DataResult<RosterData> data = GameData::LoadCharacters(path);
    if (!data) {
        if (error) *error = data.error;  // already logged by the reader
        return {};
    }
    const RosterData& roster = *data.value;
    // Checked before any skin is built or folder registered, so the first missing name ends the
    // load without side effects.
    for (const char* name : kNamedCharacters)
        if (!roster.Find(name)) return Refuse(path + ": the roster has no \"" + name + "\"", error);

    std::vector<Skin> skins;
    skins.reserve(roster.characters.size());
    ArtCache& art = ArtCache::Shared();
    for (const CharacterData& character : roster.characters) {
        Skin skin;
        skin.name = character.name;
        skin.codeName = character.codeName;
        skin.shape = character.shape;
        skin.collection = character.collection;
        skin.mainSprite = StickerSprite(character);
        // Unlike the sticker, these three pictures are requested from the art cache during the
        // load itself.
        skin.backgroundSprite = Picture(art.StickerBackground(character));
        skin.behindSprite = Picture(art.Behind(character));
        skin.shapeSprite = Picture(art.ShapePicture(character.shape));
        skins.push_back(std::move(skin));
    }
    RegisterCharacterFolders(roster);
    if (initialCharacter) *initialCharacter = roster.initialCharacter;
    // Success clears the string, so a message left from an earlier attempt doesn't linger.
    if (error) error->clear();
    return skins;
}

void DrawStickersAhead(const std::vector<Skin>& skins, const std::vector<int>& indices) {
    std::vector<ArtCache::Job> jobs;
    {
        // The lock covers only the copying of jobs out of the map and is let go before the cache
        // is called. Indices outside the list and characters without a stored job are skipped.
        std::lock_guard lock(g_stickerMutex);
        for (int index : indices) {
            if (index < 0 || index >= static_cast<int>(skins.size())) continue;
            if (auto it = g_stickerJobs.find(skins[static_cast<std::size_t>(index)].codeName); it != g_stickerJobs.end())
                jobs.push_back(it->second);
        }
    }
    ArtCache::Shared().DrawAhead(std::move(jobs));
}

void ReleaseUnshownStickers(const std::vector<Skin>& skins) {
    for (const Skin& skin : skins) {
        if (!skin.mainSprite) continue;
        // The flag is tested, then cleared, so a sticker has to be shown again between two calls
        // to survive the second. One shown only before the first call is kept by that call and
        // released by the next.
        if (!skin.mainSprite->shown) skin.mainSprite->Release();
        skin.mainSprite->shown = false;
    }
}

std::vector<Skin> LoadRoster(std::string* error) {
    return LoadRoster(AssetPath("data/characters.json"), error);
}

bool FillCharacters(Characters& characters, std::string* error) {
    std::string initial;
    std::vector<Skin> skins = LoadRoster(AssetPath("data/characters.json"), error, &initial);
    // An empty list can only mean refusal, since an accepted roster holds at least the named
    // characters. Returning here leaves the component untouched.
    if (skins.empty()) return false;
    for (const Skin& skin : skins)
        if (skin.codeName == initial) characters.initialCharacter = skin;
    // The move comes after the search for the initial character, which still needs the list. That
    // character's copy shares its sprites with the array's entry through the shared pointers.
    characters.CharactersArray = std::move(skins);
    return true;
}

}  // namespace tw
