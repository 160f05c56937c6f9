/*
 * Shows one mission slot by combining its record fields with its template. LoadInfo does the work:
 * it finds the manager, sets ID from the slot, fills the label, bar and description, and then
 * leaves one of reward label, redeem button and done mark visible. refreshMission and
 * missionReward fall back to mm and ID when given no template, so they need an earlier LoadInfo
 * for that. Labels and objects that are not set are skipped.
 */
#include "progression/MissionSet.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "progression/Characters.h"
#include "progression/MissionManager.h"
#include "save/ProgressManager.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(const Ref<Text>& label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

bool ValidSlot(int n) { return n >= 1 && n <= 3; }

}  // namespace

void MissionSet::LoadInfo(int v) {
    (void)v;
    if (!mm) {
        // The result is kept in mm, so later calls skip the search; if nothing was found, the next
        // call looks again.
        if (GameObject* object = Find("MissionManager")) mm = object->GetComponent<MissionManager>();
    }
    if (!mm || !ValidSlot(missionNumber)) {
        Log::Warning("MissionSet: no MissionManager in the scene, or a slot number outside 1..3");
        return;
    }
    MissionSlot slot = MissionSlot::Of(ProgressManager::Instance().progress, missionNumber);
    ID = slot.mission;
    const Mission* m = mm->MissionSearch(ID);
    if (!m) {
        // The stored template is gone (an older or shorter template set): draw this slot anew, which
        // shows it again. During a draw that found nothing, show an empty slot instead.
        if (mm->assigning())
            ShowEmpty();
        else
            mm->Assign3Missions(missionNumber);
        return;
    }
    const int actual = slot.progress;
    const bool isCompleted = slot.completed != 0;
    const bool isRedeemed = slot.redeemed != 0;

    // Must come before refreshMission, which copies the description. m points to the same template
    // that nameSet rewrites, so it sees the new name.
    if (m->isCharacterMission() && Characters::instance && Characters::instance->isLoadedCharacters())
        mm->nameSet(ID, missionNumber);

    const int target = m->target();
    if (progress) {
        // A one-run mission counts its best run (a record written before kept 1 once done).
        const int shown = isCompleted ? target : std::clamp(actual, 0, target);
        progress->text = std::to_string(shown) + " / " + std::to_string(target);
    }
    if (fill) {
        // The lower bound of 1 prevents a division by zero; 30 of 120 fills a quarter of the bar.
        const float share = isCompleted ? 1.0f : static_cast<float>(actual) / std::max(target, 1);
        fill->fillAmount = std::clamp(share, 0.0f, 1.0f);
    }

    refreshMission(missionNumber, m);

    if (isCompleted && !isRedeemed) {
        Show(redeemButton, true);
        // The amount label sits on the second child, so a button with fewer children is shown
        // without an amount.
        if (redeemButton && redeemButton->childCount() > 1)
            if (Text* amount = redeemButton->GetChild(1).GetComponent<Text>())
                amount->text = std::to_string(m->reward);
        Show(completed, false);
        Show(reward, false);
    } else if (isCompleted) {
        Show(completed, true);
        Show(reward, false);
        Show(redeemButton, false);
    } else {
        Show(completed, false);
        Show(redeemButton, false);
        Show(reward, true);
    }
}

void MissionSet::refreshMission(int n, const Mission* m) {
    if (!m && mm) m = mm->MissionSearch(ID);
    if (!m) return;
    if (description && !m->Descriptions.empty()) {
        const int language =
            LocalizationManager::instance ? LocalizationManager::instance->getActualLanguageInt() : 0;
        // A negative language becomes 0, and an index past the texts also falls back to the first:
        // with 6 texts, index 7 shows text 0.
        const auto index = static_cast<std::size_t>(std::max(language, 0));
        description->text = m->Descriptions[index < m->Descriptions.size() ? index : 0];
    }
    // For a completed slot the reward label is left as it is; LoadInfo hides it afterwards.
    if (ValidSlot(n) && reward && MissionSlot::Of(ProgressManager::Instance().progress, n).completed == 0) {
        Show(reward, true);
        reward->text = std::to_string(m->reward);
    }
}

int MissionSet::missionReward(const Mission* m) {
    if (!m && mm) m = mm->MissionSearch(ID);
    // Without a template the reward is 0, which is also what redeemReward then pays.
    return m ? m->reward : 0;
}

// Changes only what is visible; MissionManager::redeemReward marks the slot as collected before
// calling it.
void MissionSet::redeem() {
    Show(redeemButton, false);
    Show(reward, false);
    Show(completed, true);
}

// Texts and bar are emptied too, so nothing of the slot's previous mission remains visible.
void MissionSet::ShowEmpty() {
    if (description) description->text.clear();
    if (progress) progress->text.clear();
    if (fill) fill->fillAmount = 0.0f;
    Show(completed, false);
    Show(redeemButton, false);
    Show(reward, false);
}

}  // namespace tw
