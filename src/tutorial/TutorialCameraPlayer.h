#pragma once
#include "run/CameraPlayer.h"

namespace tw {

/// The camera of the guided first play: the match's camera, aiming along the tutorial's staircase. It behaves
/// as the match's does, because the tutorial's generator, player and match manager are found where the
/// match's are (as their base kinds and through GameManager::instance); the kind of its own lets the scene
/// say what it holds.
class TutorialCameraPlayer : public CameraPlayer {};

}  // namespace tw
