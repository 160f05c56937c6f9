#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RichText.h"
#include "engine/Text.h"

namespace tw {

/// Shows "Build Version: " and the running build's version on the label of its object.
class BuildVersionText : public Component {
public:
    Ref<Text> texto;
    Ref<RichText> uitexto;

    void Awake() override;
    void Start() override;
};

}  // namespace tw
