/*
 * Sells characters for coins at one shared price, through a panel that asks, refuses or
 * congratulates. Press picks the question and Ask fills the panel, keeping the character's name in
 * m_asked for the buttons that follow. Confirm hands that name to Buy, which takes the coins,
 * unlocks the character and has Refresh redraw the items from the roster and the saved coins. Once
 * PlayBought or Back starts a scene change, m_leaving makes Press, PlayBought and Back do nothing.
 */
#include "collection/CharacterShop.h"

#include <algorithm>
#include <utility>

#include "collection/PacketsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneLoader.h"
#include "progression/Characters.h"
#include "save/ProgressManager.h"
#include "words/TextOr.h"
#include "words/TextFill.h"

namespace tw {
namespace {

// A button the scene does not provide is skipped; a hidden one is also made non-interactable.
void SetShown(const Ref<Button>& button, bool on) {
    if (!button) return;
    button->gameObject().SetActive(on);
    button->interactable = on;
}

}  // namespace

// Closing the panel first also clears m_asked, so the shop opens with no question pending.
void CharacterShop::Start() {
    ClosePanel();
    Refresh();
}

void CharacterShop::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

std::string CharacterShop::Fill(std::string pattern, const std::string& name, int32_t cost, int32_t missing) {
    return FillIn(std::move(pattern),
                  {{"{name}", name}, {"{price}", std::to_string(cost)}, {"{missing}", std::to_string(missing)}});
}

// Turns a code name into readable text by swapping underscores for spaces, so "Red_Fox" shows as
// "Red Fox". The roster is still asked by the code name.
std::string CharacterShop::DisplayName(const std::string& codeName) {
    std::string name = codeName;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// Null means the shop does not sell this character; Press and Buy both refuse it then.
CharacterShop::Item* CharacterShop::Find(const std::string& codeName) {
    for (Item& item : items)
        if (item.codeName == codeName) return &item;
    return nullptr;
}

// Redraws each item from the current roster and coins, so it has to run again after either
// changes. Without a roster each item counts as not owned. The sold-out note appears when no item
// is left to buy, which includes an empty list.
void CharacterShop::Refresh() {
    const int32_t coins = ProgressManager::Instance().progress.Coins;
    const Characters* roster = Characters::instance.get();
    bool anyLeft = false;
    for (Item& item : items) {
        const bool owned = roster && roster->isCharacterUnlocked(item.codeName);
        anyLeft = anyLeft || !owned;
        if (item.sticker) item.sticker->color = owned ? Color::white() : silhouette;
        // Greyed, not disabled: the press still answers with the coins missing.
        const bool affordable = !owned && coins >= price;
        if (item.priceFace) item.priceFace->sprite = affordable ? priceFaceReady : priceFaceGrey;
        if (item.priceText) item.priceText->color = affordable ? priceInkReady : priceInkGrey;
        if (item.priceButton) {
            item.priceButton->interactable = !owned;
            item.priceButton->gameObject().SetActive(!owned);
        }
        if (item.priceText) item.priceText->text = std::to_string(price);
        if (item.ownedNote) {
            item.ownedNote->gameObject().SetActive(owned);
            item.ownedNote->text = TextOr("shopOwned", "Yours!");
        }
    }
    if (soldOutNote) soldOutNote->SetActive(!anyLeft);
}

// Ignored while a question is open, so the name in m_asked cannot change under it. Having exactly
// the price is enough for the confirm question.
void CharacterShop::Press(const std::string& codeName) {
    if (PanelOpen() || m_leaving) return;
    const Characters* roster = Characters::instance.get();
    if (!roster || !Find(codeName) || roster->isCharacterUnlocked(codeName)) return;
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
    Ask(ProgressManager::Instance().progress.Coins >= price ? Question::confirm : Question::missing, codeName);
}

void CharacterShop::Ask(Question question, const std::string& codeName) {
    m_asked = codeName;
    const std::string name = DisplayName(codeName);
    // At a price of 100, 30 coins give 70 missing; 130 coins give 0 rather than -30.
    const int32_t missing = std::max(0, price - ProgressManager::Instance().progress.Coins);
    std::string message;
    switch (question) {
        case Question::confirm:
            message = TextOr("shopConfirm", "Buy {name} for {price} coins?");
            break;
        case Question::missing:
            message = TextOr("shopCoinsMissing", "You need {missing} more coins for {name}.");
            break;
        case Question::bought:
            message = TextOr("shopBought", "{name} is in your album now!");
            break;
    }
    if (panelText) panelText->text = Fill(message, name, price, missing);
    SetShown(yesButton, question == Question::confirm);
    SetShown(noButton, question == Question::confirm);
    SetShown(okButton, question != Question::confirm);
    SetShown(playButton, question == Question::bought);
    // The OK button stands alone after a refusal and moves aside when the play button shares the
    // panel with it.
    if (okButton)
        RectTransform::Of(okButton->gameObject())
            .SetAnchoredPosition(question == Question::bought ? okBesidePlay : okAlone);
    if (panel) panel->SetActive(true);
    // An empty name hides the reveal, so a sticker from an earlier purchase does not stay behind a
    // new question.
    ShowReveal(question == Question::bought ? codeName : std::string());
}

// Shows the bought character's sticker and starts its entry animations. An empty name, a missing
// roster, or a name with no entry or a null one in the database hides the reveal instead.
void CharacterShop::ShowReveal(const std::string& codeName) {
    if (!reveal) return;
    const Characters* roster = Characters::instance.get();
    const auto found = roster ? roster->CharactersDatabase.find(codeName) : decltype(roster->CharactersDatabase.end()){};
    // The roster test must come before the comparison with end(): without a roster, found is only
    // a default iterator and there is no database to compare it with.
    const bool shown = !codeName.empty() && roster && found != roster->CharactersDatabase.end() && found->second;
    reveal->SetActive(shown);
    if (!shown) return;
    if (revealSticker) revealSticker->sprite = found->second->mainSprite;
    for (AnimatedEntry* pop : reveal->GetComponentsInChildren<AnimatedEntry>()) pop->StartAnimation();
}

// Without a panel object, a pending name in m_asked stands for an open panel.
bool CharacterShop::PanelOpen() const { return panel ? panel->activeSelf() : !m_asked.empty(); }

void CharacterShop::ClosePanel() {
    m_asked.clear();
    if (panel) panel->SetActive(false);
}

// Buy checks the conditions again instead of relying on those Press saw; if it refuses, the panel
// closes with no coins taken.
void CharacterShop::Confirm() {
    const std::string codeName = m_asked;
    if (!Buy(codeName)) {
        ClosePanel();
        return;
    }
    Ask(Question::bought, codeName);
}

// Makes the purchase and answers whether it happened. Each refusal comes before the first change,
// so false leaves coins and roster untouched. With 250 coins and a price of 100, 150 remain.
bool CharacterShop::Buy(const std::string& codeName) {
    Characters* roster = Characters::instance.get();
    ProgressManager& progress = ProgressManager::Instance();
    if (!roster || !Find(codeName) || roster->isCharacterUnlocked(codeName)) return false;
    if (progress.progress.Coins < price) return false;
    // The coins are taken in the record first and saved by the unlock: one save holds both, so a
    // crash leaves the purchase either whole or not made.
    progress.progress.Coins -= price;
    roster->UnlockCharacter(codeName);
    // The number of unlocked characters is read after the unlock, so the achievements are judged
    // on the roster as the purchase leaves it.
    PacketsManager::UnlockAchievementsFor(codeName, roster->UnlockedCharacters.size());
    if (AudioManager::instance) AudioManager::instance->triggerNewStickerSound();
    Refresh();
    return true;
}

// Works only while m_asked names an unlocked character, so closing the panel withdraws the offer.
// The character is selected before the change to the game scene is requested.
void CharacterShop::PlayBought() {
    Characters* roster = Characters::instance.get();
    if (m_leaving || m_asked.empty() || !roster || !roster->isCharacterUnlocked(m_asked)) return;
    roster->setSelectedCharacter(m_asked);
    m_leaving = true;
    if (AudioManager::instance) AudioManager::instance->ChangeToGame();
    SceneLoader::Change("Game");
}

// Steps back one level at a time, for Escape as well: an open panel is closed first, and only with
// none open does the shop leave for the main menu.
void CharacterShop::Back() {
    if (m_leaving) return;
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
    if (PanelOpen()) {
        ClosePanel();
        return;
    }
    m_leaving = true;
    SceneLoader::Change("MainMenu");
}

}  // namespace tw
