#pragma once
#include "engine/Component.h"

namespace tw {

/// Tells the player once per run, as soon as a screen of the game shows, that this run's progress cannot
/// be saved (the save files could not be read and are kept untouched for a later start).
class SaveRefusedNotice : public Component {
public:
    void Update() override;
    bool told() const { return m_told; }

private:
    bool m_told = false;
};

}  // namespace tw
