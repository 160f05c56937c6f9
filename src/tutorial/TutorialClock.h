#pragma once
#include "run/Clock.h"

namespace tw {

/// The clock pickup of the guided first play: the match's clock pickup, taken by the tutorial's player. It
/// behaves as the match's does, because the tutorial's generator, player and match manager are found where
/// the match's are (as their base kinds and through GameManager::instance); the kind of its own lets the
/// scene say what it holds.
class TutorialClock : public Clock {};

}  // namespace tw
