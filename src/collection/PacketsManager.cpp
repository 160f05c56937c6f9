/*
 * Carries a pack from purchase to reveal and back. BuyPack starts SpawnPack, which places a closed
 * pack and readies PacketCutter; the finished cut calls OpenPack, which charges the coins and
 * starts OpenPackRoutine, where Open draws the sticker. BackToHomePanel then clears the reveal
 * away. The saved progress holds the coins and money is a working copy: the payment checks read
 * the copy, the buy button reads the saved value. The flags canBack, backMenu and backPack decide
 * what the Back key does at each stage.
 */
#include "collection/PacketsManager.h"

#include <algorithm>
#include <charconv>

#include "collection/AdsPacketsManager.h"
#include "collection/PackAnimator.h"
#include "collection/PackEffects.h"
#include "collection/PacketCutter.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedPos.h"
#include "frontend/AudioManager.h"
#include "frontend/BoneCurve.h"
#include "frontend/CanvasMatchAspect.h"
#include "frontend/Fade.h"
#include "frontend/SceneLoader.h"
#include "progression/Characters.h"
#include "save/Counters.h"
#include "save/ProgressManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

const std::string& PickFrom(const std::vector<std::string>& list) {
    // The size is the excluded upper end, so a list of 3 gives index 0, 1 or 2. An empty list has
    // no valid index and must not be passed.
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

/// A pick from `list` that is not special. The roster always keeps a plain unlocked character (the
/// initial one), but a hand-edited record might not: give up after a bounded number of tries rather
/// than spin forever, and fall back to the first plain entry if any.
std::string PickPlain(const std::vector<std::string>& list) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string& pick = PickFrom(list);
        if (!PacketsManager::IsSpecial(pick)) return pick;
    }
    for (const std::string& name : list)
        if (!PacketsManager::IsSpecial(name)) return name;
    // Reached only when every entry is special, so the result can still be a special character.
    // Like PickFrom, this needs a list that is not empty.
    return list.front();
}

}  // namespace

bool PacketsManager::IsSpecial(const std::string& codeName) {
    return std::any_of(std::begin(kSpecialCharacters), std::end(kSpecialCharacters),
                       [&](const char* special) { return codeName == special; });
}

ProgressManager& PacketsManager::progressManager() { return ProgressManager::Instance(); }

// This helper and the two below skip an empty reference, so a scene may leave out a button, label
// or animator without each caller having to check.
void PacketsManager::SetInteractable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

void PacketsManager::Show(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void PacketsManager::Fire(const Ref<Animator>& animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void PacketsManager::Awake() {
    // The built place and sizes are kept before the first FitNameToScreen changes them. Every
    // later fit starts from these values; starting from the current ones would add another 75
    // units of lift each time.
    if (nameText) {
        m_builtNamePlace = RectTransform::Of(nameText->gameObject()).anchoredPosition();
        m_builtNameFont = nameText->fontSize;
        m_builtNameMaxSize = nameText->resizeTextMaxSize;
    }
    FitNameToScreen();
    packetCutter = GetComponent<PacketCutter>();
    adsPacketsManager = GetComponent<AdsPacketsManager>();
    // Registers the names that Invoke and InvokeRealtime are given further down; the strings must
    // stay the same in both places.
    Invokable("openHomePanel", [this] { openHomePanel(); });
    Invokable("showScissors", [this] { showScissors(); });
}

void PacketsManager::FitNameToScreen() {
    if (!nameText) return;
    RectTransform& rect = RectTransform::Of(nameText->gameObject());
    // Goes back to the built look first, so a screen that changes from short to tall loses the
    // lift and the larger font.
    rect.SetAnchoredPosition(m_builtNamePlace);
    nameText->fontSize = m_builtNameFont;
    nameText->resizeTextMaxSize = m_builtNameMaxSize;
    const float ratio =
        static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, Screen::width()));
    // A 1200 by 1800 screen has a ratio of 1.5 and gets the lift; 1080 by 1920, at about 1.78,
    // keeps the built place.
    if (ratio < 1.65f) {
        rect.SetAnchoredPosition(m_builtNamePlace + Vector2{0.0f, 75.0f});
        nameText->fontSize = 140;
    }
    RepositionPackAnchor();
}

void PacketsManager::OnScreenResized() {
    if (!nameText) return;
    GameObject& label = nameText->gameObject();
    const Vector3 before = label.transform().localPosition;
    FitNameToScreen();
    // Laid out for the new screen now, so the entry tween learns where the label rests on it.
    if (auto* scaler = label.GetComponentInParent<CanvasScaler>()) {
        scaler->matchWidthOrHeight = CanvasMatchAspect::ScreenMatch();
        if (auto* canvas = scaler->GetComponent<Canvas>()) canvas->Refresh();
    }
    RectTransform::Of(label).anchoredPosition();
    // The tween's start and end both shift by the distance the label itself moved, so its path
    // keeps its length and direction and ends at the new resting place.
    const Vector3 moved = label.transform().localPosition - before;
    if (auto* entry = label.GetComponent<AnimatedEntry>()) {
        entry->startPos = entry->startPos + moved;
        entry->SetEndPos(entry->GetEndPos() + moved);
    }
}

void PacketsManager::RepositionPackAnchor() {
    // The anchor and the name label are interface elements: the canvas scaler already keeps them on a
    // short screen, and their world positions are screen pixels, so only the tall-screen size is set.
    const float ratio =
        static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, Screen::width()));
    // For example, 1080 by 2400 gives about 2.22 and takes the size of 200. FitNameToScreen has
    // restored the built size just before, so other shapes keep that.
    if (ratio > 2.0f && nameText) nameText->resizeTextMaxSize = 200;
}

void PacketsManager::Start() {
    chars = Characters::instance;
    money = progressManager().progress.Coins;
    Show(moneyText, std::to_string(money));
    Show(packPriceText, std::to_string(packetPrice));
    EnableBuyButton();
}

void PacketsManager::Update() {
    // Past a quarter of the bar the scissors hint is no longer needed. The animator is switched
    // off before the fade, so the two do not drive the scissors at once. showScissors uses the
    // same mark to decide whether the hint may still enter.
    if (scissors && packetCutter && packetCutter->getCutProgress() > 0.25f) {
        if (auto* animator = scissors->GetComponent<Animator>()) animator->SetEnabled(false);
        scissors->fadeOut();
    }
    const bool backPressed = Input::GetKeyDown(KeyCode::Escape);
    if (canBack && backMenu && backPressed) {
        // This clears canBack, so the check for backPack below cannot answer the same key press,
        // nor can a later one.
        toggleOffButtons();
        GoToMainMenu();
        backMenu = false;
    }
    if (canBack && backPack && backPressed) BackToHomePanel();
}

void PacketsManager::EnableBuyButton() {
    // Reads the saved coins and not money, so a caller that changes the balance has to store it
    // first. A balance equal to the price is enough.
    const bool canPay = progressManager().progress.Coins >= packetPrice;
    if (!buyButton) return;
    if (auto* image = buyButton->GetComponent<Image>()) image->sprite = canPay ? buttonBlue : buttonGrey;
    buyButton->interactable = canPay;
}

void PacketsManager::BuyPack() {
    if (money < packetPrice) return;
    // A second press while a pack is on its way must not bring a second pack.
    if (IsRoutineRunning("SpawnPack") || closedPack) return;
    StartRoutine("SpawnPack", SpawnPack());
}

Routine PacketsManager::SpawnPack() {
    // Stays false until the end of OpenPackRoutine, so the Back key does nothing while the pack
    // arrives, is cut and is revealed.
    canBack = false;
    Fire(homePanel, "close");
    SetInteractable(coinsButton, false);
    SetInteractable(buyButton, false);
    SetInteractable(home, false);
    SetInteractable(album, false);
    if (blackOverlay) {
        // The opposite trigger is cleared first, so one still pending cannot undo this fade
        // afterwards. BackToHomePanel does the same the other way round.
        blackOverlay->ResetTrigger("FadeOut");
        blackOverlay->SetTrigger("FadeIn");
    }

    if (!packTemplates.empty()) {
        // Draws again while the index equals the last one, so the same design does not come twice
        // in a row. lastPackIndx starts at -1, which leaves the first draw free.
        int index = Random::Range(0, static_cast<int>(packTemplates.size()));
        // With one design there is nothing else to draw.
        while (packTemplates.size() > 1 && index == lastPackIndx)
            index = Random::Range(0, static_cast<int>(packTemplates.size()));
        lastPackIndx = index;
        closedPack = Instantiate(packTemplates[static_cast<std::size_t>(index)], packParent.get());
    }

    co_await WaitRealtime{lockedPackTime};

    if (packetCutter) {
        packetCutter->ResetCutter();
        // The pack templates rely on child order: child 0 has the BoneCurve, child 1 the part that
        // plays pack_out, child 2 the scissors. A pack without a curve passes null, which
        // PacketCutter::Update checks for.
        BoneCurve* curve = nullptr;
        if (closedPack && closedPack->childCount() > 0)
            curve = closedPack->GetChild(0).GetComponent<BoneCurve>();
        packetCutter->SetBoneCurve(curve);
    }
    // Until here packOpened was true, which kept PacketCutter from reacting to the bar. Clearing
    // it arms the cut.
    packOpened = false;
    if (closedPack && closedPack->childCount() > 2) scissors = closedPack->GetChild(2).GetComponent<Fade>();

    co_await WaitRealtime{0.5f};

    InvokeRealtime("showScissors", scissorsTime);
    // A cut finished during the wait above has started the reveal, which keeps Back away from the menu.
    if (!packOpened) backMenu = true;
}

void PacketsManager::showScissors() {
    // Checked when the delay ends, because the player may have begun cutting in the meantime.
    if (!scissors || (packetCutter && packetCutter->getCutProgress() >= 0.25f)) return;
    if (auto* animator = scissors->GetComponent<Animator>()) animator->SetTrigger("enter");
}

void PacketsManager::OpenPack() {
    if (money < packetPrice) return;
    // The cut pays once: a pack already paid for is being revealed.
    if (IsRoutineRunning("OpenPackRoutine")) return;
    Log::Info("OpenPack");
    // The price leaves money, the label and the saved coins before the draw begins: 500 coins at a
    // price of 100 are stored as 400.
    money -= packetPrice;
    Show(moneyText, std::to_string(money));
    progressManager().progress.Coins = money;
    progressManager().SaveProgress(false);
    // After the balance is stored: the button's look is read from the saved coins.
    EnableBuyButton();
    backMenu = false;
    StartRoutine("OpenPackRoutine", OpenPackRoutine());
}

// The draw and the count of opened packs are done before the first wait. The waits only pace the
// show: 1 + 0.8 + 1 + 0.2 seconds pass before the buttons respond again.
Routine PacketsManager::OpenPackRoutine() {
    if (closedPack && closedPack->childCount() > 1) {
        if (auto* strip = closedPack->GetChild(0).GetComponent<AnimatedPos>()) strip->StartAnimation();
        if (auto* part = closedPack->GetChild(1).GetComponent<Animator>()) part->SetTrigger("pack_out");
    }
    Open();
    packOpened = true;
    AddTo(progressManager().progress.Stats_AllPacksOpened, 1);
    progressManager().SaveProgress(false);
    std::string shownName = unlockedSkin.name;
    // Each space becomes a line break, so a name of two words stands on two lines.
    std::replace(shownName.begin(), shownName.end(), ' ', '\n');
    Show(nameText, shownName);
    if (nameText)
        if (auto* entry = nameText->GetComponent<AnimatedEntry>()) entry->StartAnimation();

    co_await WaitRealtime{1.0f};
    if (closedPack) Destroy(closedPack.get());

    co_await WaitRealtime{0.8f};
    if (AudioManager::instance) {
        if (isNew)
            AudioManager::instance->triggerNewStickerSound();
        else
            AudioManager::instance->triggerRepeatedStickerSound();
    }

    co_await WaitRealtime{1.0f};
    Fire(playPanel, isNew ? "open_share" : "open");

    co_await WaitRealtime{0.2f};
    // The label that tells a new sticker from a repeat.
    if (stickerOpened) {
        const char* label = isNew ? "NewSticker" : "RepeatedSticker";
        for (int i = 0; i < stickerOpened->childCount(); ++i) {
            GameObject& child = stickerOpened->GetChild(i);
            if (child.name() != label) continue;
            child.SetActive(true);
            if (auto* entry = child.GetComponent<AnimatedEntry>()) entry->SetEnabled(true);
        }
    }
    // Open only ever sets isNew to true, so it is reset here for the next draw, after the sound,
    // panel and label have read it. wasNew carries the answer on to BackToHomePanel, which needs
    // it to choose the closing trigger.
    if (isNew) {
        isNew = false;
        wasNew = true;
    }
    SetInteractable(playButton, true);
    SetInteractable(goBackButton, true);
    SetInteractable(album, true);
    SetInteractable(shareButton, true);
    backPack = true;
    canBack = true;
}

void PacketsManager::Open() {
    if (!chars) chars = Characters::instance;
    Characters* roster = chars.get();
    if (!roster || roster->CharactersInOrder.empty()) return;

    const std::vector<std::string>& locked = roster->LockedCharacters;
    const std::vector<std::string>& unlocked = roster->UnlockedCharacters;
    // The share picks the kind of draw below. With 20 of 80 characters locked it is 0.25 and the
    // fixed odds apply; with 21 locked it is 0.2625 and the whole roster is drawn from.
    const double lockedShare =
        static_cast<double>(locked.size()) / static_cast<double>(roster->CharactersDatabase.size());

    std::string pick;
    bool fresh = false;
    if (locked.empty()) {
        pick = PickFrom(unlocked);
    } else if (lockedShare <= 0.25) {
        // r runs from 0 to 99 and 25 of those values are at most 24, so one draw in four is a new
        // character however few are still locked.
        const int r = Random::Range(0, 100);
        fresh = r <= 24;
        pick = PickPlain(fresh ? locked : unlocked);
    } else {
        // Each roster entry is equally likely here, so the chance of a new one grows with the
        // number locked. A special pick is swapped for a locked character and so counts as new.
        // The list of locked characters cannot be empty, since the first branch took that case.
        pick = PickFrom(roster->CharactersInOrder);
        // Locked characters are never special, so one replacement ends the loop.
        while (IsSpecial(pick)) pick = PickFrom(locked);
        // locked refers to the roster's own list, so this lookup has to come before
        // UnlockCharacter.
        fresh = Contains(locked, pick);
    }

    if (fresh) {
        // Unlocked before the achievements are checked, because the count passed on must include
        // this character.
        roster->UnlockCharacter(pick);
        checkAchievements(pick);
    }
    const auto entry = roster->CharactersDatabase.find(pick);
    if (entry != roster->CharactersDatabase.end() && entry->second) SpawnSticker(*entry->second);
    if (fresh) isNew = true;
}

void PacketsManager::checkAchievements(const std::string& unlocked) {
    UnlockAchievementsFor(unlocked, chars ? chars->UnlockedCharacters.size() : 0);
}

void PacketsManager::UnlockAchievementsFor(const std::string& unlocked, std::size_t count) {
    static constexpr std::pair<const char*, const char*> kByName[] = {
        {"Pepe_Pranks", GPGSIds::achievement_pranked},
        {"Cooler_Carlos", GPGSIds::achievement_20_cooler},
        {"Eric_Egg", GPGSIds::achievement_what_was_it_first},
        {"Barry_Balloon", GPGSIds::achievement_youll_float_too},
        {"Electric_Edison", GPGSIds::achievement_eureka},
    };
    for (const auto& [name, id] : kByName) {
        // A character has at most one achievement of its own, so the search stops at the first
        // match.
        if (unlocked == name) {
            PlayGamesScript::UnlockAchievement(id);
            break;
        }
    }
    // The comparison is exact, so each milestone is reported only by the unlock that brings the
    // count to 36 or 72, whichever character it was.
    if (count == 36) PlayGamesScript::UnlockAchievement(GPGSIds::achievement_almost_a_collector);
    if (count == 72) PlayGamesScript::UnlockAchievement(GPGSIds::achievement_everyone_is_here);
}

void PacketsManager::SpawnSticker(const Skin& skin) {
    if (packEffects) packEffects->StartEntryAnimation();
    // Stored even when there is no sticker template, because OpenPackRoutine takes the label's
    // text from it and Play the character to select.
    unlockedSkin = skin;
    if (!stickerTemplate) return;
    GameObject& sticker = Instantiate(stickerTemplate, packAnchor.get());
    stickerOpened = sticker;
    stickerPackAnimator = sticker.GetComponent<PackAnimator>();
    if (stickerPackAnimator) {
        stickerPackAnimator->SetPacketsManager(this);
        stickerPackAnimator->SetStickerSprites(skin.behindSprite, skin.mainSprite);
    }
}

void PacketsManager::CleanUpOpenedPack() {
    if (!stickerOpened) return;
    wasNew = false;
    if (stickerPackAnimator)
        stickerPackAnimator->ExitScreen();
    else
        Destroy(stickerOpened.get());
    if (packEffects) packEffects->StartExitAnimation();
}

void PacketsManager::BackToHomePanel() {
    // Must come before CleanUpOpenedPack, which clears wasNew; the panel opened with open_share
    // needs close_share.
    Fire(playPanel, wasNew ? "close_share" : "close");
    CleanUpOpenedPack();
    if (blackOverlay) {
        blackOverlay->ResetTrigger("FadeIn");
        blackOverlay->SetTrigger("FadeOut");
    }
    // backMenu turns true only when this delayed call runs. With backPack cleared below, a Back
    // press during the 0.35 seconds does nothing.
    Invoke("openHomePanel", 0.35f);
    SetInteractable(album, true);
    SetInteractable(home, true);
    SetInteractable(coinsButton, true);
    EnableBuyButton();
    SetInteractable(playButton, false);
    SetInteractable(shareButton, false);
    SetInteractable(goBackButton, false);
    backPack = false;
    canBack = true;
}

void PacketsManager::openHomePanel() {
    Fire(homePanel, "open");
    backMenu = true;
}

void PacketsManager::toggleOffButtons() {
    // The scene is being left: a Back press during the curtain must not reopen the shop or ask for a
    // second scene.
    canBack = false;
    for (const Ref<Button>* button :
         {&goBackButton, &playButton, &album, &home, &coinsButton, &buyButton, &shareButton})
        SetInteractable(*button, false);
    // The bar is looked up by name, so renaming that object in the scene would leave it on screen.
    if (GameObject* bar = GameObject::Find("CuttingBar")) bar->SetActive(false);
}

void PacketsManager::buttonSound() {
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
}

void PacketsManager::Play() {
    Prefs::SetInt("RandomCharacter", 0);
    // Before any sticker is drawn the code name is empty, and the selected character stays as it
    // was.
    if (chars && !unlockedSkin.codeName.empty()) chars->setSelectedCharacter(unlockedSkin.codeName);
    if (AudioManager::instance) AudioManager::instance->ChangeToGame();
    LoadScene("Game");
}

void PacketsManager::GoToAlbum() { LoadScene("Album"); }

void PacketsManager::GoToMainMenu() { LoadScene("MainMenu"); }

void PacketsManager::LoadScene(const std::string& name) {
    if (SceneLoader::instance)
        SceneLoader::instance->LoadScene(name);
    else if (SceneRegistry::Find(name))
        SceneManager::LoadScene(name);  // a shop opened without the start-up scene
    else
        Log::Warning("PacketsManager: no scene \"" + name + "\" to load");
}

void PacketsManager::UpdateMoney() {
    EnableBuyButton();
    // One count runs at a time. Coins added meanwhile need no second routine, since the running
    // loop reads the saved balance at every step.
    if (!increasing) StartRoutine("increaseMoney", increaseMoney());
}

Routine PacketsManager::increaseMoney() {
    increasing = true;
    // Counting starts from the number on the label, one coin a frame: from 120 to 123 takes three
    // steps. Text that is not a number leaves this at 0.
    int32_t shown = 0;
    if (moneyText) {
        const std::string& text = moneyText->text;
        std::from_chars(text.data(), text.data() + text.size(), shown);
    }
    while (shown < progressManager().progress.Coins) {
        ++shown;
        Show(moneyText, std::to_string(shown));
        co_await EndOfFrame{};
    }
    // Also covers a balance lower than the label's number, where the loop does not run at all.
    Show(moneyText, std::to_string(progressManager().progress.Coins));
    money = progressManager().progress.Coins;
    increasing = false;
}

}  // namespace tw
