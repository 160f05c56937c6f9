#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "progression/Skin.h"

namespace tw {

class AdsPacketsManager;
class Animator;
class Button;
class Characters;
class Fade;
class PackAnimator;
class PackEffects;
class PacketCutter;
class ProgressManager;
class Text;

/// The sticker shop of the "Packs" scene: the buy button, the closed pack, the payment at the cut,
/// the draw of the sticker and the Back key. Lives on the object "PacketsManager" beside PacketCutter.
class PacketsManager : public Component {
public:
    static constexpr const char* kSpecialCharacters[] = {"Random_Randy", "Star_Stella", "Blue_Bird"};

    // Scene data.
    int32_t packetPrice = 0;
    float lockedPackTime = 0.0f;
    Ref<GameObject> packAnchor;
    Ref<Animator> playPanel;
    Ref<Animator> homePanel;
    Ref<Animator> blackOverlay;
    Prefab stickerTemplate;
    std::vector<Prefab> packTemplates;
    /// Where the closed packs are placed (the interface layer they are drawn in); the scene root when empty.
    Ref<GameObject> packParent;
    int32_t lastPackIndx = -1;
    Ref<PackEffects> packEffects;
    Ref<Text> moneyText;
    Ref<Text> nameText;
    Ref<Text> packPriceText;
    bool increasing = false;
    std::shared_ptr<const Sprite> buttonGrey;
    std::shared_ptr<const Sprite> buttonBlue;
    Ref<Button> album;
    Ref<Button> home;
    Ref<Button> buyButton;
    Ref<Button> coinsButton;
    Ref<Button> shareButton;
    Ref<Button> goBackButton;
    Ref<Button> playButton;

    // Working state.
    Ref<Characters> chars;
    Ref<GameObject> stickerOpened;
    Ref<PackAnimator> stickerPackAnimator;
    int32_t money = 0;
    Skin unlockedSkin;
    bool isNew = false;
    bool wasNew = false;
    bool packOpened = true;
    Ref<GameObject> closedPack;
    Ref<PacketCutter> packetCutter;
    Ref<Fade> scissors;
    float scissorsTime = 3.0f;
    bool backMenu = true;
    bool backPack = false;
    bool canBack = true;
    Ref<AdsPacketsManager> adsPacketsManager;

    void Awake() override;
    /// The name label takes the place and size a launch at the new shape gives it.
    void OnScreenResized() override;
    void Start() override;
    void Update() override;

    void BuyPack();
    void OpenPack();
    void UpdateMoney();
    void EnableBuyButton();
    void Play();
    void GoToAlbum();
    void GoToMainMenu();
    void BackToHomePanel();
    void toggleOffButtons();
    void buttonSound();
    void openHomePanel();
    void showScissors();

    Text* GetNameText() const { return nameText.get(); }
    bool IsPackOpened() const { return packOpened; }
    void SetPackOpened(bool opened) { packOpened = opened; }
    bool isClosedPackNull() const { return !closedPack; }
    std::string getUnlockedStickerName() const { return unlockedSkin.codeName; }

    /// The draw: picks a sticker, unlocks it when new and shows it. Public so that a test can draw
    /// without cutting a pack.
    void Open();
    static bool IsSpecial(const std::string& codeName);
    /// The achievements a new sticker earns: its own, if it has one, and those of reaching 36 and 72
    /// characters (`unlockedCount`, counting it).
    static void UnlockAchievementsFor(const std::string& unlocked, std::size_t unlockedCount);

private:
    /// The name label as built, before any screen shape changed it.
    Vector2 m_builtNamePlace;
    int m_builtNameFont = 0;
    int m_builtNameMaxSize = 0;

    /// Sets the name label for the screen of the moment from its built place and sizes.
    void FitNameToScreen();
    void RepositionPackAnchor();
    static void LoadScene(const std::string& name);
    void SpawnSticker(const Skin& skin);
    void CleanUpOpenedPack();
    void checkAchievements(const std::string& unlocked);
    Routine SpawnPack();
    Routine OpenPackRoutine();
    Routine increaseMoney();
    static void SetInteractable(const Ref<Button>& button, bool on);
    static void Show(const Ref<Text>& label, const std::string& text);
    static void Fire(const Ref<Animator>& animator, const char* trigger);
    static ProgressManager& progressManager();
};

}  // namespace tw
