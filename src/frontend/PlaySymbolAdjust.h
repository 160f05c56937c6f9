#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RichText.h"

namespace tw {

/// Keeps a symbol beside a label of changing length: it moves left by an amount that grows with the
/// label's character count.
class PlaySymbolAdjust : public Component {
public:
    Ref<RichText> t;
    /// World x, noted when its scene starts.
    float originalX = 0.0f;
    float targetX = 0.0f;
    int distance = 0;
    /// Units per two characters.
    int adjustValue = 22;
    bool update = true;

    void Start() override;
    void Update() override;

    void toggleUpdate() { update = !update; }
    /// Measures the label again and recomputes `targetX`, after the label changed.
    void setUpdated();
    void measureDistance();
};

}  // namespace tw
