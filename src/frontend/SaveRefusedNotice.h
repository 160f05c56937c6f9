#pragma once
#include "engine/Component.h"

namespace tw {

/// Tells the player, once each and as soon as a screen of the game shows, when progress is at risk:
/// this run's progress cannot be saved (the save files could not be read and are kept untouched for a
/// later start); the save was damaged with no good copy, so a new game started (and where the damaged
/// copy is kept); a save failed during play (a full disk, a read-only folder), and then that saving
/// works again. A notice waits for the one before it to go.
class SaveRefusedNotice : public Component {
public:
    /// Seconds the notice of a damaged save stays up: it names a file to look for.
    static constexpr float kDamagedSeconds = 10.0f;

    void Update() override;
    bool told() const { return m_told; }
    bool toldDamaged() const { return m_toldDamaged; }
    /// Whether "cannot be saved now" is the last thing said about failing saves.
    bool toldFailing() const { return m_toldFailing; }

private:
    bool m_told = false;
    bool m_toldDamaged = false;
    bool m_toldFailing = false;
};

}  // namespace tw
