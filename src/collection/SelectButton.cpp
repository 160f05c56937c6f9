/*
 * Turns the character shown in the album's pop-up into the selected one and starts the game,
 * settling a random choice to a concrete name first.
 */
#include "collection/SelectButton.h"

#include <string>

#include "collection/AlbumManager.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "frontend/AudioManager.h"
#include "progression/Characters.h"

namespace tw {

void SelectButton::SelectCharacter() {
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
    AlbumManager* album = AlbumManager::instance.get();
    if (!album || !Characters::instance) return;
    std::string name = album->skinPopped.codeName;
    if (name == Characters::kRandomCharacter) {
        // Stays 1 whichever way the roll goes, recording that the random entry was chosen;
        // isRandomRandy tells whether the roll kept that entry itself or drew another character.
        Prefs::SetInt("RandomCharacter", 1);
        if (Random::Range(0, 100) >= kRandyHimselfIn100) {
            name = Characters::instance->RandomUnlockedCharacter(true);
            Prefs::SetInt("isRandomRandy", 0);
        } else {
            Prefs::SetInt("isRandomRandy", 1);
        }
    } else {
        Prefs::SetInt("RandomCharacter", 0);
        Prefs::SetInt("isRandomRandy", 0);
    }
    Prefs::Flush();
    Characters::instance->setSelectedCharacter(name);
    album->LoadGame();
}

}  // namespace tw
