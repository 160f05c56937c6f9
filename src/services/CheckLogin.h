#pragma once
#include "engine/Component.h"

namespace tw {

/// Saves the progress when the app loses focus, as long as the games-service sign-in has not
/// failed too often.
class CheckLogin : public Component {
public:
    static Ref<CheckLogin> instance;

    bool loginOnFocus = false;
    bool saveOnDefocuss = true;

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace tw
