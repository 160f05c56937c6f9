/*
 * Polls the progress record each frame and puts at most one notice on the banner, in the order
 * refused, damaged, failing, working again. The early returns leave the flags untouched, so a
 * notice that cannot be shown yet is tried again on a later frame.
 */
#include "frontend/SaveRefusedNotice.h"

#include "engine/SceneManager.h"
#include "frontend/NoticeBanner.h"
#include "frontend/SceneLoader.h"
#include "save/ProgressManager.h"
#include "words/TextFill.h"
#include "words/TextOr.h"

namespace tw {

void SaveRefusedNotice::Update() {
    const ProgressManager& progress = ProgressManager::Instance();
    if (!progress.ProgressHasLoaded) return;
    // Not under the start-up's curtain, where nobody would read it.
    if (SceneManager::ActiveSceneName() == "Loading") return;
    if (SceneLoader::instance && SceneLoader::instance->IsLoadingScene()) return;
    NoticeBanner* banner = NoticeBanner::instance.get();
    if (!banner) return;
    // One at a time: each is read to its end before the next replaces it.
    if (banner->showing()) return;

    if (!m_told && progress.savesRefused()) {
        NoticeBanner::ShowLocalized("saveRefusedNotice", "Your progress cannot be saved this time.");
        m_told = true;
        return;
    }
    // Reached only once no refusal is waiting to be told, so with both conditions the refusal is
    // read first.
    if (!m_toldDamaged && !progress.damagedKeptAs().empty()) {
        const std::string text = TextOr("saveDamagedNotice",
                                        "Your save was damaged and no good copy was left, so a new game starts. The "
                                        "damaged save is kept as {file}");
        banner->Show(FillIn(text, {{"{file}", progress.damagedKeptAs()}}), kDamagedSeconds);
        m_toldDamaged = true;
        return;
    }
    if (!m_toldFailing && progress.saveFailing()) {
        NoticeBanner::ShowLocalized("saveFailingNotice",
                                    "Your progress cannot be saved right now. It is saved as soon as it can be.");
        m_toldFailing = true;
        return;
    }
    // Clearing the flag arms the failure notice again, so a second failure is told too. A failure
    // that begins and ends while another notice is up is never told, as m_toldFailing was not set.
    if (m_toldFailing && !progress.saveFailing()) {
        NoticeBanner::ShowLocalized("saveWorksAgainNotice", "Your progress is saved again.");
        m_toldFailing = false;
    }
}

}  // namespace tw
