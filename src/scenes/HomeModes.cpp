/*
 * Runs the home page's mode switch, daily climb and daily gift. Refresh rebuilds the labels from
 * the saved progress and the mode preference, and is called again after a mode switch, a collected
 * gift and a closed card. Both ways of playing write the match setup first and then hand over to
 * the menu. The gift card opens and closes through ShowPanel, which captures the input and
 * disables the page's buttons, so each opening needs one closing to give them back.
 */
#include "scenes/HomeModes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "frontend/AudioManager.h"
#include "frontend/MenuManager.h"
#include "frontend/ReduceMotion.h"
#include "progression/Characters.h"
#include "progression/DailyGift.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "save/ProgressManager.h"
#include "scenes/SceneKit.h"
#include "words/TextOr.h"

namespace tw {
namespace {

// A reference to the manager's own progress, not a copy: what CollectGift writes through it stays
// in memory even before a save.
GameProgress& Record() { return ProgressManager::Instance().progress; }

/// `a`, then `b` and `c`, appended (g++ 12 warns wrongly on a short literal + std::to_string).
std::string Joined(std::string a, const std::string& b, const std::string& c = {}) {
    a += b;
    a += c;
    return a;
}

// Openness is read from the panel's second child, so the order of the children matters. A null
// panel or one with fewer than two children counts as closed.
bool Open(const Ref<GameObject>& panel) {
    if (!panel || panel->childCount() < 2) return false;
    return panel->GetChild(1).activeSelf();
}

void SetInteractable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

/// A locked character for the seventh day's pack, so that its sticker is sure to be new.
std::string LockedOne() {
    // An empty result means there is nothing to give. Each call draws again, so OpenGift uses it
    // only to learn whether any character is locked, and CollectGift makes the draw that counts.
    if (!Characters::instance || Characters::instance->LockedCharacters.empty()) return {};
    const auto& locked = Characters::instance->LockedCharacters;
    return locked[static_cast<std::size_t>(Random::Range(0, static_cast<int>(locked.size())))];
}

}  // namespace

// Any stored value but 1 reads as Classic; Daily never comes from the preference.
MatchMode HomeModes::ChosenMode() { return Prefs::GetInt(kModePref) == 1 ? MatchMode::Rush : MatchMode::Classic; }


void HomeModes::Start() { Refresh(); }

void HomeModes::Update() {
    // The card holds the input while it is up (see ShowPanel), so the back key is read raw.
    if (!Input::RawKeyDown(KeyCode::Escape)) return;
    // Without this test, Escape on the bare page would release an input capture that no card had
    // taken.
    if (Open(giftPanel)) CloseGift();
}

void HomeModes::Refresh() {
    const MatchMode mode = ChosenMode();
    if (modeName)
        modeName->text = Joined(TextOr("modeCaption", "Mode"), ": ",
                                mode == MatchMode::Rush ? TextOr("modeRush", "Rush") : TextOr("modeClassic", "Classic"));
    // The climb's figures go by the UTC day and the gift by the local one, so the two can turn
    // over at different hours.
    const ModeRecords records = ModeRecords::From(Record());
    const std::string today = PlayDay::Text(PlayDay::UtcToday());
    if (dailyBest) dailyBest->text = Joined(TextOr("dailyTodayBest", "Today's best"), ": ", std::to_string(records.DailyBestOf(today)));
    if (dailyRow) dailyRow->text = Joined(TextOr("dailyRow", "Days in a row"), ": ", std::to_string(records.DaysInRow(today)));
    if (giftBadge) giftBadge->SetActive(DailyGift::OfferOn(records, PlayDay::LocalToday()).available);
}

void HomeModes::SwitchMode() {
    Prefs::SetInt(kModePref, ChosenMode() == MatchMode::Rush ? 0 : 1);
    Prefs::Flush();
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
    Refresh();
}

void HomeModes::Play() {
    MatchSetup::Next() = {ChosenMode(), 0u, ""};
    if (menu) menu->Jugar();
}

void HomeModes::PlayDaily() {
    // The same UTC day text that Refresh looks up for today's best. The preference is left alone,
    // so Play keeps its mode.
    MatchSetup::Next() = {MatchMode::Daily, 0u, PlayDay::Text(PlayDay::UtcToday())};
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
    if (menu) menu->Jugar();
}

void HomeModes::ShowPanel(GameObject& panel, bool show) {
    if (auto* states = panel.GetComponent<Animator>()) {
        // With reduced motion the card lands at once.
        states->speed = ReduceMotion::On() ? 100.0f : 1.0f;
        states->SetTrigger(show ? "in" : "out");
    }
    // A modal card: the menu behind sees neither the back key nor any other while it is up.
    if (show)
        Input::Capture();
    else
        Input::Release();
    // The page behind takes no presses while a card is up, and gets back what it had after.
    if (!menu) return;
    // Saved states are matched to buttons by position, so the menu must list them in the same
    // order at show and hide. Shows and hides must alternate: a second show in a row would record
    // the buttons as already disabled.
    const std::vector<Ref<Button>> page = menu->HomeButtons();
    if (show) {
        m_pageWas.clear();
        // A null button is recorded as false, which keeps the positions aligned.
        for (const Ref<Button>& b : page) m_pageWas.push_back(b && b->interactable);
        for (const Ref<Button>& b : page) SetInteractable(b, false);
    } else if (m_pageWas.size() == page.size()) {
        for (std::size_t i = 0; i < page.size(); ++i) SetInteractable(page[i], m_pageWas[i]);
    }
}

void HomeModes::OpenGift() {
    if (!giftPanel) return;
    const ModeRecords records = ModeRecords::From(Record());
    const DailyGift::Offer offer = DailyGift::OfferOn(records, PlayDay::LocalToday());
    // With no gift waiting, the card shows the row as it stands, but at least 1: a row of 0 reads
    // "1 / 7", a row of 3 "3 / 7".
    const int day = offer.available ? offer.day : std::max(1, records.giftRow);
    if (giftDay) giftDay->text = Joined(TextOr("giftDay", "Day"), " ", Joined(std::to_string(day), " / 7"));
    const bool anyLocked = !LockedOne().empty();
    if (giftReward) {
        // A pack day with no locked character left falls through to the coin text, and CollectGift
        // then pays coins by the same rule.
        if (!offer.available)
            giftReward->text = TextOr("giftTomorrow", "Come back tomorrow");
        else if (offer.pack() && anyLocked)
            giftReward->text = TextOr("giftPack", "A pack with a new sticker");
        else
            giftReward->text = Joined("+", std::to_string(offer.coins(anyLocked)), Joined(" ", TextOr("giftCoins", "coins")));
    }
    if (giftCollect) {
        kit::CaptionOf(*giftCollect).text = offer.available ? TextOr("giftCollect", "Collect") : TextOr("giftCollected", "Collected");
        giftCollect->interactable = offer.available;
    }
    // CloseGift disabled this button, so every opening has to enable it again.
    SetInteractable(giftClose, true);
    ShowPanel(*giftPanel, true);
}

void HomeModes::CloseGift() {
    // Both buttons go dead before the card leaves, so a second press cannot release the input
    // twice.
    SetInteractable(giftCollect, false);
    SetInteractable(giftClose, false);
    if (giftPanel) ShowPanel(*giftPanel, false);
    Refresh();
}

bool HomeModes::CollectGift() {
    GameProgress& record = Record();
    ModeRecords records = ModeRecords::From(record);
    const LocalDate today = PlayDay::LocalToday();
    // Worked out anew instead of kept from OpenGift, so the day of the press decides, not the day
    // the card was opened.
    const DailyGift::Offer offer = DailyGift::OfferOn(records, today);
    if (!offer.available) return false;
    const std::string sticker = offer.pack() ? LockedOne() : std::string();
    // The character list is held through a pointer, so its contents are copied separately for the
    // rollback.
    const GameProgress before = record;
    const auto unlockedBefore = *record.UnlockedCharacters;
    DailyGift::Collect(records, offer, today);
    records.To(record);
    record.Coins += offer.coins(!sticker.empty());
    if (!sticker.empty()) record.UnlockedCharacters->push_back(sticker);
    // Coins, sticker and row go to disk together; only then does the card say so.
    if (!ProgressManager::Instance().SaveProgress(false)) {
        // Puts back the three things changed above; anything more a gift changes must be restored
        // here too.
        record.Modes = before.Modes;
        record.Coins = before.Coins;
        *record.UnlockedCharacters = unlockedBefore;
        Log::Warning("The daily gift is not collected: the progress could not be saved");
        return false;
    }
    // Told only after the save succeeded, so a failed one leaves the locked list as it was.
    if (!sticker.empty() && Characters::instance) Characters::instance->UnlockCharacter(sticker);
    if (AudioManager::instance) AudioManager::instance->triggerCollectButtonsSound();
    if (giftCollect) {
        kit::CaptionOf(*giftCollect).text = TextOr("giftCollected", "Collected");
        giftCollect->interactable = false;
    }
    if (giftReward && !sticker.empty()) {
        std::string name = sticker;
        // An id such as "red_fox" is shown as "red fox".
        std::replace(name.begin(), name.end(), '_', ' ');
        giftReward->text = name;
    }
    Refresh();
    return true;
}

}  // namespace tw
