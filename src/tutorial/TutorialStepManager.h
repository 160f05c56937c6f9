#pragma once
#include "run/StepManager.h"

namespace tw {

/// The staircase of the guided first play: the match's generator with the scripted opening the
/// lessons walk through, a coin on the step that ends the script, the flag and the coin sack one step
/// earlier than in a match (the tutorial counts from the first step), no pickups during the script,
/// and the oldest step trimmed by the generator's child count instead of a list. It sits where the
/// match's does ("StepManager"), so the player and the camera find it as a StepManager.
class TutorialStepManager : public StepManager {
public:
    /// The count of the step that ends the script.
    int tutorialEndStep = 32;

    TutorialStepManager() { maxSteps = 40; }

    void GenerateStep(MoveCode keyToPress) override;
    using StepManager::GetRandomKeyToPress;
    /// As the match's draw; the argument is not used.
    MoveCode GetRandomKeyToPress(int normal);

protected:
    void LayOpening() override;
    void Dress(Step& step, MoveCode kind) override;
    void Keep(Step& step) override { (void)step; }
    void Trim() override;
};

}  // namespace tw
