#pragma once
#include "run/Coin.h"

namespace tw {

/// The coin pickup of the guided first play: the match's coin pickup, paying into the tutorial's match
/// manager. It behaves as the match's does, because the tutorial's generator, player and match manager are
/// found where the match's are (as their base kinds and through GameManager::instance); the kind of its own
/// lets the scene say what it holds.
class TutorialCoin : public Coin {};

}  // namespace tw
