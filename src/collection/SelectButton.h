#pragma once
#include "engine/Component.h"

namespace tw {

/// The pop-up's play button: plays a match with the sticker shown, or in random-character mode when
/// the sticker is Random Randy.
class SelectButton : public Component {
public:
    /// Chances in 100 that Random Randy plays as himself rather than as a random unlocked character.
    static constexpr int kRandyHimselfIn100 = 5;

    void SelectCharacter();
};

}  // namespace tw
