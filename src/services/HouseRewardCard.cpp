/*
 * Runs a full-screen card that stands in for a rewarded advert and reports through onEnded how it
 * ended. Open stores the placement, which doubles as the open flag, fills the sticker slots once
 * and takes the input. Update then counts m_left down and reveals the collect button when it
 * reaches zero. Collect and Close both finish in End, which resets the card before it calls
 * onEnded, so one opening gives one report.
 */
#include "services/HouseRewardCard.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Singleton.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "services/AdController.h"
#include "words/TextFill.h"
#include "words/TextOr.h"

namespace tw {

Ref<HouseRewardCard> HouseRewardCard::instance;

void HouseRewardCard::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
    // A callback set before Awake is kept. The default looks the controller up at the moment of
    // the report, so it does not matter which of the two wakes first.
    if (!onEnded) {
        onEnded = [](const std::string& placementId, ShowResult result) {
            if (AdController::instance) AdController::instance->OnUnityAdsDidFinish(placementId, result);
        };
    }
    if (layer) layer->SetActive(false);
}

std::string HouseRewardCard::FoundLine(const std::string& pattern, int found, int total) {
    return FillIn(pattern, {{"{found}", std::to_string(found)}, {"{total}", std::to_string(total)}});
}

void HouseRewardCard::Open(const std::string& placementId) {
    if (IsOpen() || placementId.empty()) return;
    m_placement = placementId;
    m_left = seconds;
    // No countdown from a non-negative start rounds up to -1, so the ShowCountdown call below
    // cannot take its early return and stale text from the last opening is replaced.
    m_shownSecond = -1;
    Fill();
    ShowCountdown();
    if (collectButton) {
        collectButton->interactable = false;
        collectButton->gameObject().SetActive(false);
    }
    if (closeButton) closeButton->interactable = true;
    if (layer) layer->SetActive(true);
    m_input.Take();
}

void HouseRewardCard::Fill() {
    const CollectionProgress progress =
        collectionProgress ? collectionProgress(missingStickers.size()) : CollectionProgress{};
    if (foundText)
        foundText->text =
            FoundLine(TextOr("rewardCardFound", "{found} / {total} found"), progress.found, progress.total);

    // The first stickers still missing in album order, as the album shows them: dark, with their names.
    const std::vector<MissingSticker>& missing = progress.missing;
    // The loop runs over the slots, not the stickers: with three slots and one sticker missing,
    // slot 0 is shown and slots 1 and 2 are hidden.
    for (std::size_t i = 0; i < missingStickers.size(); ++i) {
        const MissingSticker* sticker = i < missing.size() ? &missing[i] : nullptr;
        if (const Ref<Image>& image = missingStickers[i]) {
            image->gameObject().SetActive(sticker != nullptr);
            if (sticker) image->sprite = sticker->sprite;
        }
        if (i < missingNames.size() && missingNames[i] && sticker) missingNames[i]->text = sticker->name;
    }
    if (completeNote) completeNote->SetActive(missing.empty());
}

void HouseRewardCard::ShowCountdown() {
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when nothing is left. Frames
    // within the same second return early without touching the texts.
    const int second = static_cast<int>(std::ceil(m_left));
    if (second == m_shownSecond) return;
    m_shownSecond = second;
    if (countdownRing) countdownRing->SetActive(second > 0);
    if (countdownText && second > 0) countdownText->text = std::to_string(second);
    if (waitText)
        waitText->text = second > 0 ? TextOr("rewardCardWait", "Your reward is on its way")
                                    : TextOr("rewardCardReady", "Your reward is ready!");
}

void HouseRewardCard::Update() {
    if (!IsOpen()) return;
    if (m_left > 0.0f) {
        // Real time: a card over a paused match still counts down.
        m_left = std::max(0.0f, m_left - Time::unscaledDeltaTime());
        ShowCountdown();
        // The clamp above lands on exactly 0, so the outer test fails from the next frame on and
        // the button is revealed once per opening.
        if (m_left <= 0.0f && collectButton) {
            collectButton->gameObject().SetActive(true);
            collectButton->interactable = true;
        }
    }
    if (Input::RawKeyDown(KeyCode::Escape)) {
        Close();
    } else if (Input::RawKeyDown(KeyCode::Return) || Input::RawKeyDown(KeyCode::Space)) {
        Collect();
    }
}

void HouseRewardCard::Collect() {
    // Enter and Space reach this method during the countdown too, so this time check is what keeps
    // them from collecting early.
    if (!IsOpen() || m_left > 0.0f) return;
    End(ShowResult::Finished);
}

void HouseRewardCard::Close() {
    if (!IsOpen()) return;
    if (m_left <= 0.0f) {
        // Waited out: closing it is collecting it, the way a finished advert pays however it is closed.
        End(ShowResult::Finished);
        return;
    }
    if (skipSound) skipSound();
    End(ShowResult::Skipped);
}

void HouseRewardCard::End(ShowResult result) {
    // Copied and cleared before the callback: IsOpen is already false when onEnded runs, so a
    // handler may open the next card without this method wiping it afterwards.
    const std::string placement = m_placement;
    m_placement.clear();
    m_left = 0.0f;
    if (layer) layer->SetActive(false);
    m_input.Release();
    if (onEnded) onEnded(placement, result);
}

}  // namespace tw
