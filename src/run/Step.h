#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/MoveCode.h"

namespace tw {

/// The component of every step object of the track: the move that enters it and the step after it.
class Step : public Component {
public:
    /// Fixed in the step's template.
    MoveCode KeyToPress = kMoveNone;
    /// Set by the generator when the following step is made; empty on the newest step.
    Ref<Step> nextStep;

    void setNextStep(Ref<Step> nStep) { nextStep = std::move(nStep); }
    Ref<Step> getNextStep() const { return nextStep; }
    MoveCode getKeyToPress() const { return KeyToPress; }
};

}  // namespace tw
