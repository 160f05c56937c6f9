#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace tw {

/// The coin sack of every hundredth step: it vanishes when a player with control touches it. What it
/// pays is up to the objects of its template (their coins are collected on the same touch).
class CoinSack : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    /// Removes the sack once this frame's touches have all been delivered.
    Routine RemoveAtFrameEnd();
    bool m_taken = false;
};

}  // namespace tw
