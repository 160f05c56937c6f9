#pragma once
#include <string>
#include <vector>

#include "progression/Skin.h"

namespace tw {

class Characters;
struct RosterData;

/// The resource folder of the base frames the player figure's animation shows ("Player_0" ..
/// "Player_6"); the figure is then dressed by frame key in the played character's own folder.
inline constexpr const char* kPlayerFramesFolder = "Player";
/// In-game frames are one world unit square.
inline constexpr float kFramePixelsPerUnit = 128.0f;

/// Every character of assets/data/characters.json as a Skin, in album order, with its sticker
/// pictures; also registers each character's frames as the resource folder of its code name and the
/// base frames as kPlayerFramesFolder. Empty, with `error` set and logged, when the data is refused.
std::vector<Skin> LoadRoster(std::string* error);
/// The same from another file; `initialCharacter`, when given, receives the starting code name.
std::vector<Skin> LoadRoster(const std::string& path, std::string* error,
                             std::string* initialCharacter = nullptr);
/// Fills CharactersArray and initialCharacter from the game data, before the object wakes. False
/// (the component left alone) when the data is refused.
bool FillCharacters(Characters& characters, std::string* error);
/// Starts drawing, on the art workers, the stickers of the characters at `indices` of `skins` (a
/// roster made by LoadRoster), which a screen is about to show.
void DrawStickersAhead(const std::vector<Skin>& skins, const std::vector<int>& indices);
/// Lets go of the sticker pictures that no screen has drawn since the last call; a screen that shows
/// one again fetches it again.
void ReleaseUnshownStickers(const std::vector<Skin>& skins);
/// Registers the frame folders of every character and the base frames (drawn as the initial
/// character). Nothing is drawn before a folder is first loaded.
void RegisterCharacterFolders(const RosterData& roster);

}  // namespace tw
