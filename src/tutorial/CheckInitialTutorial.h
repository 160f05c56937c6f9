#pragma once
#include <string>

#include "engine/Component.h"

namespace tw {

/// On the menu's play label: until the tutorial has been launched once, the label reads as the
/// tutorial button, since the first play is the tutorial.
class CheckInitialTutorial : public Component {
public:
    std::string localizationId = "tutorialButton";

    /// Needs the LocalizedText of the label on the same object, added before this component.
    void Awake() override;
};

}  // namespace tw
