#pragma once
#include "engine/Component.h"

namespace tw {

/// A glow behind a HUD icon that flares when its pickup is taken and fades out over `seconds`, so a
/// muted player still sees the coin or clock land. It swells as it fades unless motion is reduced.
class PickupCue : public Component {
public:
    float seconds = 0.5f;
    /// Alpha at the moment of the pickup.
    float peakAlpha = 0.9f;
    /// Extra scale at the moment of the pickup, shrinking back to 1 as the glow fades.
    float swell = 0.6f;

    void Start() override;
    void Update() override;

    /// Flares the glow anew from full.
    void Show();
    /// Seconds of the current flare still to run; 0 when the glow is out.
    float remaining() const { return m_remaining; }

private:
    void Apply();

    float m_remaining = 0.0f;
};

}  // namespace tw
