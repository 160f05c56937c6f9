#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class Scrollbar;
class Text;

/// A developer panel that stores a test value (10 to 110) for the pack price or the milestone reward.
/// The slider is a draggable bar with a value from 0 to 1.
class MilestoneReward : public Component {
public:
    enum tipo : int32_t { milestone = 0, pack = 1 };

    Ref<Text> value;
    int32_t v = 0;
    float lv = 0.0f;
    Ref<Scrollbar> slider;
    tipo tipoTest = milestone;

    void Start() override;
    void Update() override;
    void lockValues();

    /// The preference key of `tipoTest`; empty for a value outside the enumeration.
    std::string Key() const;
};

}  // namespace tw
