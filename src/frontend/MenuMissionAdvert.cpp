// The missions page's refresh for an advert: asked, paid by the reward's redraw, or given back.
#include "frontend/MenuManager.h"

#include "engine/SceneManager.h"
#include "save/ProgressManager.h"
#include "services/AdController.h"
#include "services/AdvertBackend.h"

namespace tw {

void MenuManager::refreshMissionsButton() {
    if (progressManager->progress.MissionRefresh == 1)
        toggleAlreadyRefreshedPanel(true);
    else if (rewardedAdReady && rewardedAdReady())
        toggleAdPanel(true);
}

void MenuManager::watchMissionAd() {
    toggleAdPanel(false);
    SetInteractable(missionsMenu, false);
    // The day's refresh is marked in the record now but first saved by the redraw the reward makes, so
    // that the mark and the new missions land in one save; a skipped or refused advert takes it back.
    progressManager->progress.MissionRefresh = 1;
    m_missionAdvertPending = true;
    if (AdController::instance) AdController::instance->showRewardedVideo(rewardedVideoType::missions);
    if (!AdvertBackend::Current().IsShowing()) EndMissionAdvert();
}

void MenuManager::EndMissionAdvert() {
    if (!m_missionAdvertPending) return;
    m_missionAdvertPending = false;
    // Still pending here means no reward came: the refresh is the player's again.
    progressManager->progress.MissionRefresh = 0;
    progressManager->SaveProgress(false);
    setMissionMenuActive();
}

void MenuManager::denyWatchMissionAd() { toggleAdPanel(false); }

void MenuManager::RegisterMissionReward() {
    m_missionReward = RewardHandlers::OnReward(rewardedVideoType::missions, RewardStep::show, [this] {
        if (SceneManager::ActiveSceneName() == "MainMenu") setMissionMenuActive();
    });
}

void MenuManager::setMissionMenuActive() {
    // After a finished missions advert (which has redrawn the missions) the refresh stays spent.
    m_missionAdvertPending = false;
    SetInteractable(missionsMenu, true);
    SetInteractable(missionsAdButton, true);
}

}  // namespace tw
