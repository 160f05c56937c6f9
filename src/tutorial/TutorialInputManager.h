#pragma once
#include "run/InputManager.h"

namespace tw {

/// The touch reader of the guided first play: the match's, accepting touches from the very start,
/// since the first lesson waits for a tap while the match's start delay would still swallow it.
/// `animTime` is kept but not read.
class TutorialInputManager : public InputManager {
public:
    void Start() override;
};

}  // namespace tw
