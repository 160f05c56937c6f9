#pragma once
#include "content/ArtCache.h"

namespace tw {

class GameObject;
class Scene;

/// What the tutorial's guide needs from the match scene it sits on.
struct TutorialGuideParts {
    /// The interface canvas the messages, the finger and the skip control go on.
    GameObject* canvas;
    /// The pause button (hidden and not interactable until the guide introduces it) and its icon.
    GameObject* pauseButton;
    GameObject* pauseButtonIcon;
};

/// Adds the guided part of the first play to the tutorial scene: the TutorialManager object, the
/// message objects with their fades, the animated finger and the skip control.
void BuildTutorialGuide(Scene& scene, const TutorialGuideParts& parts);

/// The guide's pointing hand (the pack's first cut shows it too), fingertip at (78, 18) of 200 x 260.
ArtCache::Picture FingerPicture();

}  // namespace tw
