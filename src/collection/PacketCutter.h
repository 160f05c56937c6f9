#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class BoneCurve;
class PacketsManager;
class Scrollbar;

/// The cut gesture: a drag of the cut bar's handle bends the closed pack's strip, and past 0.7 the
/// cut completes by itself and pays for the pack. Holding Right or Enter drags it for keys and controllers.
class PacketCutter : public Component {
public:
    static constexpr float kCutThreshold = 0.7f;
    static constexpr float kFinishStep = 0.02f;

    Ref<Scrollbar> progressBar;
    Ref<BoneCurve> boneCurve;
    bool done = false;
    Ref<PacketsManager> packetsManager;
    /// Holding Right or Enter (the controller's A) moves the cut this share of the bar per second.
    float holdCutSpeed = 0.0f;

    void Awake() override;
    void Update() override;

    void ResetCutter();
    float getCutProgress() const;
    void SetBoneCurve(BoneCurve* bc);
    void CallOpenPacket();

private:
    Routine finishOpenPack();
};

}  // namespace tw
