// tarnwhistle-icon ROSTER OUT.png: draws the desktop icon at build time with the game's own art code,
// the sticker of the character a new player starts with, so the icon always matches the game.
#include <SDL.h>

#include <cstdio>

#include "content/CharacterArt.h"
#include "content/GameData.h"
#include "engine/Renderer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwhistle-icon characters.json out.png\n");
        return 2;
    }
    tw::DataResult<tw::RosterData> roster = tw::GameData::LoadCharacters(argv[1]);
    if (!roster) {
        std::fprintf(stderr, "tarnwhistle-icon: %s\n", roster.error.c_str());
        return 1;
    }
    const tw::CharacterData* character = roster.value->Find(roster.value->initialCharacter);
    if (!character && !roster.value->characters.empty()) character = &roster.value->characters.front();
    if (!character) {
        std::fprintf(stderr, "tarnwhistle-icon: %s has no characters\n", argv[1]);
        return 1;
    }
    const tw::Bitmap icon = tw::CharacterArt::Sticker(*character);
    const bool saved = tw::Renderer::SavePng(icon, argv[2]);
    SDL_Quit();
    return saved ? 0 : 1;
}
