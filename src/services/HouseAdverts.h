#pragma once
#include <string>

#include "services/AdvertBackend.h"
#include "services/HouseRewardCard.h"

namespace tw {

/// The desktop's advertising service: rewarded adverts are the house reward card (the live
/// HouseRewardCard::instance), always ready while the card exists and is not already up; there are no
/// between-match adverts.
class HouseAdverts : public AdvertBackend {
public:
    bool IsInitialized() const override { return static_cast<bool>(HouseRewardCard::instance); }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    bool IsShowing() const override { return HouseRewardCard::instance && HouseRewardCard::instance->IsOpen(); }

    /// The rewarded placement the card stands in for.
    std::string rewardedPlacement = "rewardedVideo";
};

}  // namespace tw
