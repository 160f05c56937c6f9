#pragma once

namespace tw {

/// A move of the match as a 16-bit character: a step's required move, the move the player made and
/// the death cause in the statistics all use these codes. The values are stored and compared.
using MoveCode = char16_t;

inline constexpr MoveCode kMoveWalk = u'w';     ///< 119: a plain floor step, reached with a tap
inline constexpr MoveCode kMoveJump = u'u';     ///< 117: a hole, cleared with a swipe up
inline constexpr MoveCode kMoveCrouch = u'd';   ///< 100: a step under an overhead obstacle, swipe down
inline constexpr MoveCode kMoveTimeOut = u't';  ///< 116: no step kind; the time bar ran out
inline constexpr MoveCode kMoveNone = u' ';     ///< 32: no move (the weighted draw found no entry)

}  // namespace tw
