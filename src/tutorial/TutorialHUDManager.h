#pragma once
#include "run/HUDManager.h"

namespace tw {

/// The interface layer of the guided first play: the match's HUD, found as HUDManager::instance. The
/// tutorial's match manager never offers a continue, so the continue panel and its buttons stay
/// unset and are never shown.
class TutorialHUDManager : public HUDManager {};

}  // namespace tw
