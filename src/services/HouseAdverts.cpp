/*
 * Opens the house reward card for the rewarded placement; other placements, or a card already
 * open, are ignored.
 */
#include "services/HouseAdverts.h"

namespace tw {

bool HouseAdverts::IsReady(const std::string& placementId) const {
    return HouseRewardCard::instance && placementId == rewardedPlacement && !HouseRewardCard::instance->IsOpen();
}

void HouseAdverts::Show(const std::string& placementId) {
    if (IsReady(placementId)) HouseRewardCard::instance->Open(placementId);
}

}  // namespace tw
