#pragma once
#include "engine/Bitmap.h"

namespace tw {

/// Draws the picture on an achievement's badge, one of its own for each achievement (in the order of
/// the achievements page): white on a transparent ground, laid over the badge's coloured disc.
class BadgeArt {
public:
    static constexpr int kSize = 96;
    static constexpr int kMotifs = 15;

    /// The motif of achievement `index` (0 .. kMotifs - 1); an index out of range draws a star.
    static Bitmap Motif(int index);
};

}  // namespace tw
