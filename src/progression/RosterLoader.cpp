/*
 * Turns the character data into the album's skins and registers the folders that the figure's
 * frames are loaded from. LoadRoster reads and checks the data, builds a skin with its pictures
 * for each character, and registers the folders last. FillCharacters hands the result to the
 * roster component. A refusal comes back as an empty list, so callers test for that.
 */
#include "progression/RosterLoader.h"

#include <memory>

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
    // The foot row is turned into a height above the bottom edge: a row three quarters of the way
    // down gives a pivot y of 0.25. The cast prevents an integer division.
    const Vector2 pivot{0.5f,
                        1.0f - static_cast<float>(CharacterArt::kFrameFootY) / CharacterArt::kFrameSize};
    std::vector<Resources::SpritePtr> frames;
    for (int k = 0; k < CharacterArt::kFrameCount; ++k)
        frames.push_back(Sprite::Create(ArtCache::Shared().Frame(character, k), {}, pivot,
                                        kFramePixelsPerUnit, prefix + "_" + std::to_string(k)));
    return frames;
}

// Logs the message, passes it on when the caller gave a place for it, and returns the empty list
// that means refusal.
std::vector<Skin> Refuse(const std::string& message, std::string* error) {
    Log::Error("Character roster refused: " + message);
    if (error) *error = message;
    return {};
}

}  // namespace

// Each loader captures its own copy of the character, because it may run long after the roster
// passed in has been destroyed.
void RegisterCharacterFolders(const RosterData& roster) {
    for (const CharacterData& character : roster.characters)
        Resources::RegisterFolder(character.codeName,
                                  [character] { return Frames(character, character.codeName); });
    // The same drawings are named "Player_0" and so on here, so their keys match those of the
    // characters' own folders. An initial character that is not in the roster leaves this folder
    // unregistered.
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
    // Checked before anything is registered, so a roster refused here leaves the resource folders
    // as they were.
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
        skin.mainSprite = Picture(art.Sticker(character));
        skin.backgroundSprite = Picture(art.StickerBackground(character));
        skin.behindSprite = Picture(art.Behind(character));
        skin.shapeSprite = Picture(art.ShapePicture(character.shape));
        skins.push_back(std::move(skin));
    }
    RegisterCharacterFolders(roster);
    // Written only on success; after a refusal the caller's string is unchanged.
    if (initialCharacter) *initialCharacter = roster.initialCharacter;
    if (error) error->clear();
    return skins;
}

std::vector<Skin> LoadRoster(std::string* error) {
    return LoadRoster(AssetPath("data/characters.json"), error);
}

bool FillCharacters(Characters& characters, std::string* error) {
    std::string initial;
    std::vector<Skin> skins = LoadRoster(AssetPath("data/characters.json"), error, &initial);
    // A roster without the named characters is refused, so an empty list can only mean failure.
    if (skins.empty()) return false;
    // The initial skin is copied out before the list is moved away. Without a match the component
    // keeps the one it has.
    for (const Skin& skin : skins)
        if (skin.codeName == initial) characters.initialCharacter = skin;
    characters.CharactersArray = std::move(skins);
    return true;
}

}  // namespace tw
