#pragma once
#include <string_view>

#include "engine/Bitmap.h"

namespace tw {

/// The things that lie on the steps.
enum class Pickup { Clock, Coin, CoinSack, ScoreFlag };

/// Draws the pickups and the high-score flag. Each is centred in its picture except the flag,
/// whose pole stands on the bottom row (its pivot belongs at the bottom centre of the pole).
class PickupArt {
public:
    static Bitmap Draw(Pickup pickup);
    static int Width(Pickup pickup);
    static int Height(Pickup pickup);
    static std::string_view Name(Pickup pickup);
};

}  // namespace tw
