/*
 * Lets the base start first, then replaces its pending enableSwipe with an immediate call.
 */
#include "tutorial/TutorialInputManager.h"

namespace tw {

void TutorialInputManager::Start() {
    InputManager::Start();
    CancelInvoke("enableSwipe");
    enableSwipe();
}

}  // namespace tw
