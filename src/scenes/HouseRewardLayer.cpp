// The house reward card's screen, built once among the long-lived objects: it is shown over whatever
// scene asked for a rewarded advert.
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "frontend/AudioManager.h"
#include "frontend/CanvasMatchAspect.h"
#include "progression/Characters.h"
#include "scenes/MainMenuBuilders.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneKit.h"
#include "services/AdvertBackend.h"
#include "services/HouseRewardCard.h"

namespace tw {
namespace {

using namespace kit;
using namespace main_menu;

/// Above the scene curtain (900), below the loading pill (1000).
constexpr int kCardOrder = 950;
// The row that holds the slots is sized with a literal 4 * 210, so a change to this count needs
// the same change there.
constexpr int kMissingShown = 4;
// Slots stand 210 units apart, which leaves a gap of 20 between stickers.
constexpr float kStickerSide = 190.0f;

/// The roster's progress as the card shows it: found of total, and the first `most` stickers still
/// missing in album order.
HouseRewardCard::CollectionProgress RosterProgress(std::size_t most) {
    // With no roster this goes back just as constructed, so callers get an empty list of missing
    // stickers and not an error.
    HouseRewardCard::CollectionProgress progress;
    const Characters* roster = Characters::instance.get();
    if (!roster) return progress;
    progress.total = static_cast<int>(roster->CharactersInOrder.size());
    // Both counts are sizes of whole containers. They can't be counted in the loop below, which
    // stops as soon as it has enough missing stickers.
    progress.found = static_cast<int>(roster->UnlockedCharacters.size());
    for (const std::string& name : roster->CharactersInOrder) {
        // Tested before anything is added, so a `most` of 0 gives an empty list.
        if (progress.missing.size() >= most) break;
        if (roster->isCharacterUnlocked(name)) continue;
        const auto entry = roster->CharactersDatabase.find(name);
        // A name with no database entry, or a null one, is passed over without using up a place,
        // so a later missing sticker can take it. The list may therefore be shorter than total
        // minus found suggests.
        if (entry != roster->CharactersDatabase.end() && entry->second)
            progress.missing.push_back({entry->second->mainSprite, entry->second->name});
    }
    return progress;
}

}  // namespace

// Puts the component on the root and everything visible on a child canvas, so the card is hidden
// by switching off the canvas while the root is left alone. The parts the card works with are
// handed over through its fields as they are built, and the buttons are bound last.
HouseRewardCard& BuildHouseRewardCard(Scene& scene) {
    GameObject& root = scene.Create("HouseRewardCard");
    auto& card = root.AddComponent<HouseRewardCard>();
    card.seconds = 5.0f;
    // The function itself is stored, not a result, so progress is read from the roster at each
    // call and not fixed when the card is built.
    card.collectionProgress = RosterProgress;
    // Looks the audio manager up at the moment of the call, and stays silent if there is none.
    card.skipSound = [] {
        if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
    };

    GameObject& canvas = root.CreateChild("RewardCanvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>().sortingOrder = kCardOrder;
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080.0f, 1920.0f};
    canvas.AddComponent<CanvasMatchAspect>().canvasScaler = &scaler;
    card.layer = canvas;

    // The dim backdrop takes every press, so nothing of the scene below answers while the card is up.
    Image& dim = Picture(canvas, "RewardDim", Filling(-400), SolidArt(Color(0.08f, 0.05f, 0.2f, 0.9f), "rewardDim"),
                         false);
    dim.raycastTarget = true;

    // The 0 replaces the default offset of -60, which places a card under a page title; this card
    // carries its title inside.
    GameObject& panel = Card(canvas, "RewardPanel", 960, 1480, 0);
    Text& title = Label(panel, "RewardTitle", AlongTop(60, {820, 130}), "Your collection",
                        {70, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    Localize(Fitted(title, 36, 70), "rewardCardTitle");
    Text& hint = Label(panel, "RewardHint", AlongTop(200, {820, 100}), "Still to find:",
                       {46, FontStyle::Normal, kMuted, TextAnchor::MiddleCenter});
    Localize(Fitted(hint, 26, 46), "rewardCardStillToFind");

    // 840 units wide: slots start at 10, 220, 430 and 640, and the last ends at 830, leaving a
    // margin of 10 on both sides. The extra 90 in height is room for the name under each sticker.
    GameObject& row = Element(panel, "MissingStickers", AlongTop(320, {4 * 210.0f, kStickerSide + 90}));
    for (int i = 0; i < kMissingShown; ++i) {
        GameObject& slot = Element(row, "Missing" + std::to_string(i),
                                   FromTopLeft(10 + i * 210.0f, 0, {kStickerSide, kStickerSide + 90}));
        // The starting art is fully transparent, so the slot shows no shape until a sprite is put
        // in.
        Image& sticker = Picture(slot, "Sticker", AlongTop(0, {kStickerSide, kStickerSide}),
                                 SolidArt(Color::clear(), "rewardSticker"));
        // Shown as the album shows a sticker not found yet: its shape only.
        sticker.color = Color(0.1f, 0.08f, 0.2f, 1.0f);
        // Stickers and names are appended in the same pass, so one index refers to the same slot
        // in both lists.
        card.missingStickers.emplace_back(sticker);
        // A child of the sticker, hung below it by the negative offset; deactivating the sticker's
        // object hides the name with it.
        Text& name = Label(sticker.gameObject(), "Name", AlongBottom(-80, {kStickerSide + 10, 70}), "",
                           {30, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
        Fitted(name, 18, 30);
        card.missingNames.emplace_back(name);
    }
    // Occupies the same band of the panel as the sticker row (360 to 560 against 320 to 600), so
    // the two would overlap if shown together. It starts hidden.
    Text& complete = Label(panel, "AlbumComplete", AlongTop(360, {820, 200}), "Your album is complete!",
                           {56, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
    Localize(Fitted(complete, 30, 56), "rewardCardComplete");
    complete.gameObject().SetActive(false);
    card.completeNote = complete.gameObject();

    card.foundText = Label(panel, "FoundCount", AlongTop(640, {820, 130}), "0 / 0 found",
                           {76, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    Fitted(*card.foundText, 40, 76);

    card.waitText = Label(panel, "RewardWait", AlongTop(800, {820, 90}), "Your reward is on its way",
                          {42, FontStyle::Normal, kMuted, TextAnchor::MiddleCenter});
    Fitted(*card.waitText, 24, 42);
    Image& ring = Picture(panel, "CountdownRing", AlongTop(910, {230, 230}),
                          PillArt(230, 230, Color::Hex(0x5B45B5), "rewardRing"), false);
    card.countdownRing = ring.gameObject();
    // Parented to the ring, so hiding the ring hides the number too. The "5" matches the five
    // seconds set above.
    card.countdownText = Label(ring.gameObject(), "Countdown", Filling(), "5",
                               {110, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});

    Button& collect = MenuButton(panel, "CollectButton", AlongBottom(70, {620, 180}), ButtonColor::green, Icon::star,
                                 "rewardCardCollect", "Collect", 64);
    collect.gameObject().SetActive(false);
    card.collectButton = collect;
    Button& close = RoundButton(panel, "RewardClose", FromTopRight(-30, -30, {130, 130}), ButtonColor::pink,
                                Icon::close);
    card.closeButton = close;

    canvas.SetActive(false);  // until a rewarded advert is asked for

    // The handlers capture a Ref and test it on each click, so a press does nothing once the
    // component is gone.
    const Ref<HouseRewardCard> self = &card;
    Bind(collect, [self] {
        if (self) self->Collect();
    });
    Bind(close, [self] {
        if (self) self->Close();
    });
    return card;
}

}  // namespace tw
