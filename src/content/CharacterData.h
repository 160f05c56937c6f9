#pragma once
#include <string>

#include "engine/Color.h"

namespace tw {

/// A character's shape, as shape missions and the album pop-up know it. The values are stored.
enum class Shape { any = 0, circle = 1, triangle = 2, square = 3, special = 4 };

/// The album collection a sticker belongs to. The values are stored; the spelling is the game's own.
enum class Collection {
    orignal_collection = 0,
    first_expansion = 1,
    second_expansion = 2,
    third_expansion = 3
};

enum class EyeStyle { round, big, happy, sleepy, dots, one };
enum class MouthStyle { smile, grin, open, tongue, cat, smirk, fangs };
enum class Accessory {
    none,
    sunglasses,
    cap,
    crown,
    bow,
    partyHat,
    antenna,
    bolt,
    horns,
    headphones,
    leaf,
    beanie,
    topHat,
    bandana,
    glasses,
    catEars,
    bunnyEars,
    flower,
    mohawk,
    jesterHat,
    shell,
    propeller,
    chefHat,
    halo,
    scarf
};
enum class Pattern { none, belly, spots, stripes, freckles, patch };
/// The figure's outline. `standard` follows the shape; the others are the special characters and a
/// few round ones with a silhouette of their own.
enum class BodyStyle { standard, egg, balloon, tall, wide, mystery, bird, star };

/// How a character looks, beyond its shape and colours.
struct CharacterLook {
    BodyStyle body = BodyStyle::standard;
    EyeStyle eyes = EyeStyle::round;
    MouthStyle mouth = MouthStyle::smile;
    Accessory accessory = Accessory::none;
    Pattern pattern = Pattern::none;
};

/// One character of the roster as the game data describes it (characters.json).
struct CharacterData {
    std::string codeName;  ///< two words joined by "_", e.g. "Kuby_Kuby"
    std::string name;      ///< the display name: the code name with "_" turned into spaces
    Shape shape = Shape::circle;
    Collection collection = Collection::orignal_collection;
    Color primary;
    Color secondary;
    Color accent;
    CharacterLook look;
};

}  // namespace tw
