#pragma once
#include <memory>
#include <string>

// Shape (any = 0 .. special = 4) and Collection (orignal_collection = 0 .. third_expansion = 3) are
// the game data's own enumerations; the roster uses the very same ones.
#include "content/CharacterData.h"
#include "engine/Sprite.h"

namespace tw {

/// One character of the roster: a sticker of the album and a figure to play with.
struct Skin {
    /// The code name with each "_" turned into a space ("Random Randy"); missions compare it.
    std::string name;
    /// The sticker picture (album, pack opening, scene-transition wall).
    std::shared_ptr<const Sprite> mainSprite;
    /// The sticker's card on the album page.
    std::shared_ptr<const Sprite> backgroundSprite;
    /// Drawn behind the sticker when a pack is opened.
    std::shared_ptr<const Sprite> behindSprite;
    /// The unique key ("Kuby_Kuby"), also the name of the resource folder of its in-game frames.
    std::string codeName;
    Shape shape = Shape::any;
    /// The shape's symbol in the album pop-up.
    std::shared_ptr<const Sprite> shapeSprite;
    /// Set by the roster at load and on unlock; the record's UnlockedCharacters is what lasts.
    bool unlocked = false;
    Collection collection = Collection::orignal_collection;
};

}  // namespace tw
