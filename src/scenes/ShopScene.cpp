#include "scenes/ShopScene.h"

#include <string>

#include "collection/CharacterShop.h"
#include "engine/AnimationCurve.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/FocusScope.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/SceneLoader.h"
#include "progression/Characters.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuBuilders.h"
#include "scenes/PacksScene.h"

namespace tw {
namespace {

using namespace kit;
using namespace main_menu;

// Five packs' worth. A pack (100 coins) nearly always brings a new sticker while most are missing, about
// one time in two half-way and one time in four near the end, so the lucky way costs 100 to 400 coins a
// new character: the sure way costs more at every stage, yet far less than hunting one chosen character
// through packs, which near the end brings it one pack in four times the number still missing.
constexpr int kCharacterPrice = 500;

constexpr int kColumns = 3;
constexpr float kTileWidth = 300.0f;
constexpr float kTileHeight = 420.0f;
constexpr float kListWidth = kColumns * kTileWidth;
constexpr float kListHeight = 1200.0f;
constexpr int kPriceWidth = 250, kPriceHeight = 100;

}  // namespace

void BuildShopScene(Scene& scene) {
    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
    eye.AddComponent<Camera>().backgroundColor = Color::Hex(0x2B2150);

    GameObject& canvas = RootCanvas(scene, "Canvas");
    Image& sky = Picture(canvas, "Backdrop", Filling(-400), SolidArt(Color::Hex(0x4A3A8C), "shopSky"), false);
    sky.raycastTarget = false;
    GameObject& page = Page(canvas, "SHOP");
    PageTitle(page, "shopTitle", "Shop");
    CoinPlate(page, FromTopRight(30, 300, {300, 110}));

    auto& shop = scene.Create("CharacterShop").AddComponent<CharacterShop>();
    shop.price = kCharacterPrice;
    shop.priceFaceReady = SpriteOf(ButtonArt(ButtonColor::orange, kPriceWidth, kPriceHeight));
    shop.priceFaceGrey = SpriteOf(ButtonArt(ButtonColor::grey, kPriceWidth, kPriceHeight));
    // Dark slate on the grey face: still greyed, yet the price reads at a glance.
    shop.priceInkGrey = Color::Hex(0x4A4560);
    const Ref<CharacterShop> counter = &shop;

    GameObject& card = Card(page, "ShopCard", kListWidth + 40, kListHeight + 40, -130);
    Image& viewport = Picture(card, "ShopView", Filling(20), SolidArt(Color(1, 1, 1, 0), "clear"), false);
    viewport.raycastTarget = true;  // a finger anywhere on the list drags it
    viewport.gameObject().AddComponent<Mask>().showMaskGraphic = false;

    // Every character still locked, in album order; the list is made afresh at each visit.
    std::vector<const Skin*> onSale;
    if (const Characters* roster = Characters::instance.get()) {
        for (const std::string& name : roster->CharactersInOrder) {
            if (roster->isCharacterUnlocked(name)) continue;
            const auto entry = roster->CharactersDatabase.find(name);
            if (entry != roster->CharactersDatabase.end() && entry->second) onSale.push_back(entry->second);
        }
    }
    const int rows = (static_cast<int>(onSale.size()) + kColumns - 1) / kColumns;
    GameObject& content = Element(viewport.gameObject(), "ShopContent",
                                  {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, std::max(1, rows) * kTileHeight}});
    for (std::size_t i = 0; i < onSale.size(); ++i) {
        const Skin& skin = *onSale[i];
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        GameObject& tile = Element(content, "Item_" + skin.codeName,
                                   FromTopLeft(column * kTileWidth, row * kTileHeight, {kTileWidth, kTileHeight}));
        CharacterShop::Item item;
        item.codeName = skin.codeName;
        item.tile = tile;
        item.sticker = Picture(tile, "Sticker", AlongTop(10, {210, 210}), skin.mainSprite);
        Text& name = Label(tile, "Name", AlongTop(225, {280, 70}), skin.name,
                           {34, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
        Fitted(name, 20, 34);
        Image& face = Picture(tile, "Price", AlongTop(300, {float(kPriceWidth), float(kPriceHeight)}),
                              shop.priceFaceReady, false);
        face.raycastTarget = true;
        Button& price = face.gameObject().AddComponent<Button>();
        Picture(face.gameObject(), "Coin", FromTopLeft(18, 14, {64, 64}), Art().PickupPicture(Pickup::Coin));
        item.priceText = Label(face.gameObject(), "Amount", FromTopLeft(86, 4, {150, 80}), "",
                               {46, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
        item.priceButton = price;
        item.ownedNote = Label(tile, "Owned", AlongTop(300, {280, float(kPriceHeight)}), "Yours!",
                               {46, FontStyle::Bold, Color::Hex(0x3FA34D), TextAnchor::MiddleCenter});
        Fitted(*item.ownedNote, 24, 46);
        item.ownedNote->gameObject().SetActive(false);
        item.priceFace = face;
        const std::string codeName = skin.codeName;
        Bind(price, [counter, codeName] {
            if (counter) counter->Press(codeName);
        });
        shop.items.push_back(item);
    }
    Text& soldOut = Label(card, "SoldOut", Centred({0, 0}, {800, 300}), "Every character is yours!",
                          {60, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
    Localize(Fitted(soldOut, 32, 60), "shopSoldOut");
    shop.soldOutNote = soldOut.gameObject();

    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = &RectTransform::Of(content);
    scroll.horizontal = false;
    scroll.vertical = true;

    Button& back = MenuButton(page, "BackButton", AlongBottom(50, {560, 150}), ButtonColor::blue, Icon::arrowLeft,
                              "backButton", "Back", 60);
    Bind(back, [counter] {
        if (counter) counter->Back();
    });

    // The question: a dim layer that takes every press, with a card of the message and its buttons.
    Image& dim = Picture(canvas, "ShopQuestion", Filling(-400), SolidArt(Color(0.08f, 0.05f, 0.2f, 0.75f), "shopDim"),
                         false);
    dim.raycastTarget = true;
    constexpr float kQuestionWidth = 900.0f, kAnswerInset = 60.0f, kAnswerTop = 400.0f;
    constexpr Vector2 kAnswer{360.0f, 160.0f};
    GameObject& question = Card(dim.gameObject(), "QuestionCard", kQuestionWidth, 620, 0);
    shop.panel = dim.gameObject();
    shop.panelText = Label(question, "Message", AlongTop(60, {800, 280}), "",
                           {56, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    Fitted(*shop.panelText, 30, 56);
    shop.yesButton = MenuButton(question, "YesButton", FromTopLeft(kAnswerInset, kAnswerTop, kAnswer),
                                ButtonColor::green, Icon::play, "yesButton", "Yes", 52);
    shop.noButton = MenuButton(question, "NoButton", FromTopRight(kAnswerInset, kAnswerTop, kAnswer),
                               ButtonColor::pink, Icon::close, "noButton", "No", 52);
    // Along the top edge, so that the same button moves between the middle and the right of the card.
    shop.okAlone = {0.0f, -kAnswerTop};
    shop.okBesidePlay = {(kQuestionWidth - kAnswer.x) * 0.5f - kAnswerInset, -kAnswerTop};
    shop.okButton = MenuButton(question, "OkButton", AlongTop(kAnswerTop, kAnswer), ButtonColor::blue, Icon::play,
                               "okButton", "OK", 52);
    shop.playButton = MenuButton(question, "PlayButton", FromTopLeft(kAnswerInset, kAnswerTop, kAnswer),
                                 ButtonColor::green, Icon::play, "playButton", "Play", 52);
    Bind(*shop.yesButton, [counter] {
        if (counter) counter->Confirm();
    });
    Bind(*shop.noButton, [counter] {
        if (counter) counter->Back();
    });
    Bind(*shop.okButton, [counter] {
        if (counter) counter->Back();
    });
    Bind(*shop.playButton, [counter] {
        if (counter) counter->PlayBought();
    });
    // Keys and controllers: the page opens on the first price, the question on No and holds the ring.
    auto& pageFocus = page.AddComponent<FocusScope>();
    pageFocus.firstSelected = shop.items.empty() ? Ref<Component>(&back) : Ref<Component>(shop.items.front().priceButton.get());
    auto& questionFocus = question.AddComponent<FocusScope>();
    questionFocus.modal = true;
    questionFocus.firstSelected = shop.noButton.get();
    // After a purchase the character is revealed over the card as a pack reveals its sticker: in its
    // light, popping in.
    GameObject& reveal = Element(dim.gameObject(), "Reveal", Centred({0, 580}, {700, 700}));
    Picture(reveal, "RevealGlow", Filling(), RevealGlowArt(700), false);
    Image& sticker = Picture(reveal, "RevealSticker", Centred({0, 0}, {460, 460}), SolidArt(Color::clear(), "clear"));
    auto& pop = sticker.gameObject().AddComponent<AnimatedEntry>();
    pop.startScale = {0.0f, 0.0f, 1.0f};
    pop.effectTime = 0.5f;
    pop.revertVarsWhenFinished = true;
    pop.scaleCurveEntry = AnimationCurve({{0, 0, 0, 2.5f}, {0.7f, 1.15f, 0, 0}, {1, 1, 0, 0}});
    reveal.SetActive(false);
    shop.reveal = reveal;
    shop.revealSticker = sticker;
    dim.gameObject().SetActive(false);

    BuildSceneTransition(scene, SceneLoader::instance && SceneLoader::instance->IsLoadingScene());
}

}  // namespace tw
