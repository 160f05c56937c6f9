#pragma once
#include "engine/Component.h"

namespace tw {

/// The button of Star Stella's pop-up until the game was rated: records the rating and opens the
/// game's store page.
class RateButton : public Component {
public:
    void googlePlayAndUnlock();
};

}  // namespace tw
