#pragma once
#include <string_view>

#include "engine/Bitmap.h"

namespace tw {

/// The three moves a step can ask for.
enum class MoveSymbol { walk, jump, crouch };

/// Draws the symbol of a move, a round white plate with the move's sign on it: a tap ring for a walk,
/// an arrow up for a jump, an arrow down for a crouch. Shown a moment over the figure where the game
/// says which move a step needed.
class MoveArt {
public:
    static constexpr int kSize = 128;

    static Bitmap Symbol(MoveSymbol move);
    static std::string_view Name(MoveSymbol move);
};

}  // namespace tw
