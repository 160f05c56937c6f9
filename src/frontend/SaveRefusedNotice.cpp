#include "frontend/SaveRefusedNotice.h"

#include "engine/SceneManager.h"
#include "frontend/NoticeBanner.h"
#include "frontend/SceneLoader.h"
#include "save/ProgressManager.h"

namespace tw {

void SaveRefusedNotice::Update() {
    if (m_told) return;
    const ProgressManager& progress = ProgressManager::Instance();
    if (!progress.ProgressHasLoaded || !progress.savesRefused()) return;
    // Not under the start-up's curtain, where nobody would read it.
    if (SceneManager::ActiveSceneName() == "Loading") return;
    if (SceneLoader::instance && SceneLoader::instance->IsLoadingScene()) return;
    if (!NoticeBanner::instance) return;
    NoticeBanner::ShowLocalized("saveRefusedNotice", "Your progress cannot be saved this time.");
    m_told = true;
}

}  // namespace tw
