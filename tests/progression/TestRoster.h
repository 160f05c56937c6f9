#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/Characters.h"
#include "progression/Skin.h"

namespace tw::test {

inline Skin MakeSkin(const std::string& codeName, Shape shape,
                     Collection collection = Collection::orignal_collection) {
    Skin skin;
    skin.codeName = codeName;
    skin.name = codeName;
    for (char& ch : skin.name)
        if (ch == '_') ch = ' ';
    skin.shape = shape;
    skin.collection = collection;
    return skin;
}

/// A small roster in album order: the four characters the logic names, three plain ones, and a first
/// expansion holding one more special character that the wall must never show.
inline std::vector<Skin> SmallRoster() {
    return {MakeSkin("Kuby_Kuby", Shape::square),
            MakeSkin("Random_Randy", Shape::special),
            MakeSkin("Blue_Bird", Shape::special),
            MakeSkin("Star_Stella", Shape::special),
            MakeSkin("Pepe_Pranks", Shape::triangle),
            MakeSkin("Cooler_Carlos", Shape::square),
            MakeSkin("Eric_Egg", Shape::circle, Collection::first_expansion),
            MakeSkin("Mystery_Mask", Shape::special, Collection::first_expansion),
            MakeSkin("Barry_Balloon", Shape::circle, Collection::first_expansion)};
}

/// A roster object as a scene builder makes one: its data set before it wakes.
inline Characters& BuildCharacters(std::vector<Skin> roster = SmallRoster()) {
    GameObject& object = SceneManager::PersistentScene().Create("Characters");
    object.SetActive(false);
    auto& characters = object.AddComponent<Characters>();
    if (!roster.empty()) characters.initialCharacter = roster.front();
    characters.CharactersArray = std::move(roster);
    object.SetActive(true);
    return characters;
}

}  // namespace tw::test
