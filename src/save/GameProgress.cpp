#include "save/GameProgress.h"

namespace tw {

// Copying the base part copies every base field; the containers are shared pointers, so the copy
// shares them instead of duplicating them.
GameProgressV1 GameProgress::V1copy() const { return static_cast<const GameProgressV1&>(*this); }

}  // namespace tw
