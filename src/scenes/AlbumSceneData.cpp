// The "Album" scene data: the album root kept for the whole run, its pages built from the roster by the
// album manager, the sticker pop-ups and the page turning, and the album's own curtain.

#include "scenes/AlbumSceneData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "collection/AlbumFiller.h"
#include "collection/AlbumManager.h"
#include "collection/AlbumPageCounter.h"
#include "collection/AlbumScene.h"
#include "collection/AlbumTouchInput.h"
#include "collection/FollowButton.h"
#include "collection/PageManager.h"
#include "collection/PageSwiper.h"
#include "collection/RateButton.h"
#include "collection/SelectButton.h"
#include "collection/StickerButton.h"
#include "content/Painter.h"
#include "content/SoundSynth.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/FocusScope.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/OutboundLinks.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuBuilders.h"
#include "scenes/SceneKit.h"
#include "words/LocalizedText.h"

namespace tw {
namespace {

using namespace kit;
using main_menu::Bind;
using main_menu::kInk;
using main_menu::MenuButton;

constexpr Color kAlbumSky = Color::Hex(0x2B2150);
constexpr Color kNameInk = Color::white();

/// Seconds of one pop-up or pop-down flight (the album manager's own default is a slow 3 s).
constexpr float kPopUpSeconds = 0.45f;
constexpr float kPopPartsSeconds = 0.35f;
/// Share of a drag that completes a turn; how far a page mask slides, in half screen widths.
constexpr float kPercentToTurn = 0.3f;
constexpr float kSlide = 1.5f;
constexpr float kTouchOffset = 0.13f;
/// How far the page edge leans over the screen's height, as a share of the mask's width (three screen
/// widths): the slant the touch reader gives a finger at the top or bottom of the screen.
constexpr float kEdgeLean = 0.053f;

// The slot: a card with the sticker on it and the name under it.
constexpr Vector2 kSlotSize{440.0f, 500.0f};
constexpr float kCardSide = 360.0f;
constexpr float kStickerSide = 320.0f;
// The pop-up's large sticker, before the screen fitting.
constexpr float kPoppedSide = 760.0f;
/// Room kept free at the top (home button, page title) and bottom (arrows) of a page.
constexpr float kGridTop = 300.0f;
constexpr float kGridBottom = 250.0f;

/// The canvas in interface units on this screen: 1080 wide on screens narrower than 9:16, 1920 tall on
/// the others, as the root canvases scale.
Vector2 CanvasUnits() {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    if (h / w >= 1920.0f / 1080.0f) return {1080.0f, 1080.0f * h / w};
    return {1920.0f * w / h, 1920.0f};
}

std::uint32_t Hash(std::uint32_t k, std::uint32_t salt) {
    std::uint32_t h = k * 747796405u + salt * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}
float Scatter(std::uint32_t k, std::uint32_t salt) { return static_cast<float>(Hash(k, salt) % 10000u) / 10000.0f; }

/// A page of paper in one of the album's tints, with a soft pattern of dots.
ArtCache::Picture PageBackgroundArt(int variant, Color top, Color bottom) {
    return Art().Get("album/page/" + std::to_string(variant), [variant, top, bottom] {
        constexpr int kWidth = 270, kHeight = 480;
        Painter painter(kWidth, kHeight);
        painter.Fill(Sdf::RoundRect({0, 0, float(kWidth), float(kHeight)}, 0.0f),
                     Paint::Vertical(0.0f, float(kHeight), top, bottom));
        const auto salt = static_cast<std::uint32_t>(variant * 17 + 3);
        for (std::uint32_t i = 0; i < 36; ++i) {
            const Vector2 at{Scatter(i, salt) * kWidth, Scatter(i, salt + 1) * kHeight};
            painter.FillSoft(Sdf::Circle(at, 2.0f + Scatter(i, salt + 2) * 5.0f), Color(1, 1, 1, 1), 2.0f, 0.25f);
        }
        return painter.ToBitmap("albumPage" + std::to_string(variant));
    });
}

/// The shading strip that slides with a turning page's edge.
ArtCache::Picture EdgeShadeArt() {
    return Art().Get("album/edgeShade", [] {
        constexpr int kWidth = 64, kHeight = 16;
        Painter painter(kWidth, kHeight);
        for (int x = 0; x < kWidth; ++x) {
            const float t = static_cast<float>(x) / (kWidth - 1);
            const float alpha = 0.35f * (1.0f - std::fabs(2.0f * t - 1.0f));
            painter.Fill(Sdf::RoundRect({float(x), 0, 1.0f, float(kHeight)}, 0.0f), Color(0.1f, 0.05f, 0.2f, alpha));
        }
        return painter.ToBitmap("albumEdgeShade");
    });
}

// ---------------------------------------------------------------------------------------------------
// Layout helpers that live in the scene data.

/// Lays the slots of a page out in two columns, as many rows as a page of this screen holds, each slot
/// scaled to its cell; slots are added by the album manager after the page exists.
class AlbumSlotGrid : public Component {
public:
    /// The rows the page was made for (its slots come from the shape of the screen it was filled on).
    int rows = 3;
    float centreY = 0.0f;

    /// The room the slots share on this screen, clear of the title above and the arrows below.
    static Vector2 GridArea(Vector2 screen) {
        return {std::min(screen.x, 1300.0f), screen.y - kGridTop - kGridBottom};
    }

    void LateUpdate() override {
        GameObject& container = gameObject();
        // A window given a new shape lays the slots out again in its room, so none hangs over the edge.
        const std::pair<int, int> screen{Screen::width(), Screen::height()};
        if (container.childCount() == m_laid && screen == m_screen) return;
        m_laid = container.childCount();
        m_screen = screen;
        const Vector2 area = GridArea(CanvasUnits());
        const Vector2 cell{area.x / 2.0f, area.y / static_cast<float>(std::max(1, rows))};
        const float scale = std::min({cell.x / kSlotSize.x, cell.y / kSlotSize.y, 1.35f});
        for (int i = 0; i < m_laid; ++i) {
            const int column = i % 2, row = i / 2;
            GameObject& slot = container.GetChild(i);
            RectTransform::Of(slot).SetAnchoredPosition(
                {(static_cast<float>(column) - 0.5f) * cell.x,
                 centreY + area.y / 2.0f - (static_cast<float>(row) + 0.5f) * cell.y});
            slot.transform().localScale = {scale, scale, 1.0f};
        }
    }

private:
    int m_laid = -1;
    std::pair<int, int> m_screen{};
};

/// Plays the curtain's opening each time the album is shown again: the album opens behind its own
/// sticker wall, as every other scene opens behind its curtain.
class OpenCurtainOnShow : public Component {
public:
    void OnEnable() override {
        if (auto* states = GetComponent<Animator>()) states->Play("Opening");
    }
};

/// States of the pop-up's shape symbol: it grows in on "shape_in" and shrinks away on "shape_out".
std::shared_ptr<AnimatorController> ShapeStates(const Ref<GameObject>& shape) {
    auto controller = std::make_shared<AnimatorController>();
    auto scaleTo = [shape](float s) {
        if (shape) shape->transform().localScale = {s, s, 1.0f};
    };
    AnimatorState& hidden = controller->AddState("Hidden");
    hidden.OnEnter([scaleTo](Animator&) { scaleTo(0.0f); });
    AnimatorState& in = controller->AddState("shape_in", kPopPartsSeconds);
    in.Drive([scaleTo](Animator&, float t) { scaleTo(EaseOutBack(t)); });
    AnimatorState& out = controller->AddState("shape_out", kPopPartsSeconds * 0.7f);
    out.Drive([scaleTo](Animator&, float t) { scaleTo(1.0f - EaseIn(t)); });
    controller->AddAnyStateTransition("shape_in").OnTrigger("shape_in");
    controller->AddAnyStateTransition("shape_out").OnTrigger("shape_out");
    controller->AddTransition("shape_out", "Hidden").OnComplete();
    controller->SetDefaultState("Hidden");
    return controller;
}

// ---------------------------------------------------------------------------------------------------
// Templates.

Prefab PageDesign(Vector2 screen, std::shared_ptr<const Sprite> mask, std::shared_ptr<const Sprite> maskInv) {
    return Prefab("Page", [screen, mask, maskInv] {
        auto root = GameObject::New("Page");
        GameObject& page = *root;
        RectTransform::Of(page).SetSizeDelta({screen.x * 3.0f, screen.y});
        Image& shape = page.AddComponent<Image>();
        shape.sprite = mask;
        shape.raycastTarget = false;
        auto& clip = page.AddComponent<Mask>();
        clip.showMaskGraphic = false;
        clip.clipToSpriteShape = true;
        auto& swiper = page.AddComponent<PageSwiper>();
        swiper.mask = mask;
        swiper.mask_inv = maskInv;

        Image& background = Picture(page, "Background", Centred({0, 0}, screen),
                                    PageBackgroundArt(0, Color::Hex(0xFFF4DC), Color::Hex(0xFFD9C2)), false);
        Text& title = Label(background.gameObject(), "Title", AlongTop(150, {900, 150}), "",
                            {84, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
        Fitted(title, 48, 84);
        title.gameObject().AddComponent<LocalizedText>();
        // Out of the way above the page while a sticker is popped up, back again when it closes.
        auto& entry = title.gameObject().AddComponent<AnimatedEntry>();
        entry.externalSetup = true;
        entry.revertVarsWhenFinished = true;
        entry.effectTime = kPopPartsSeconds;
        entry.startPos = title.transform().localPosition;
        entry.endPos = entry.startPos + Vector3{0.0f, 420.0f, 0.0f};

        GameObject& container = Element(page, "Stickers", Centred({0, 0}, screen));
        auto& grid = container.AddComponent<AlbumSlotGrid>();
        grid.rows = (AlbumManager::SlotsPerPage(Screen::width(), Screen::height()) + 1) / 2;
        grid.centreY = (kGridBottom - kGridTop) / 2.0f;
        return root;
    });
}

Prefab SlotDesign() {
    return Prefab("Slot", [] {
        auto root = GameObject::New("Slot");
        GameObject& slot = *root;
        RectTransform::Of(slot).SetSizeDelta(kSlotSize);
        Picture(slot, "Background", AlongTop(0, {kCardSide, kCardSide}), SolidArt(Color::white(), "white"), true);
        Image& picture = Picture(slot, "Sticker", AlongTop(20, {kStickerSide, kStickerSide}),
                                 SolidArt(Color::clear(), "clear"), true);
        picture.raycastTarget = true;
        auto& button = picture.gameObject().AddComponent<Button>();
        button.targetGraphic = &picture;
        auto& sticker = picture.gameObject().AddComponent<StickerButton>();
        const Ref<StickerButton> pressed = &sticker;
        Bind(button, [pressed] {
            if (pressed) pressed->PopUp();
        });
        // A dark plate under the name: white and grey names stay readable on every page tint.
        Picture(slot, "NamePlate", AlongBottom(4, {kCardSide + 20.0f, kSlotSize.y - kCardSide - 14.0f}),
                PillArt(400, 126, Color(0.16f, 0.1f, 0.32f, 0.78f), "albumNamePlate"), false);
        Text& name = Label(slot, "NameText", AlongBottom(0, {kSlotSize.x, kSlotSize.y - kCardSide - 6.0f}), "",
                           {40, FontStyle::Bold, kNameInk, TextAnchor::MiddleCenter});
        Fitted(name, 26, 40);
        return root;
    });
}

enum class PopUpKind { select, rate, follow };

/// One pop-up: the darkening, the large sticker, its name and its button (play, rate or follow).
Prefab PopUpDesign(const std::string& name, PopUpKind kind) {
    return Prefab(name, [name, kind] {
        auto root = GameObject::New(name);
        GameObject& shown = *root;
        RectTransform& rect = RectTransform::Of(shown);
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});

        Image& fade = Picture(shown, "BlackFade", Filling(-400), SolidArt(Color::black(), "black"), false);
        fade.color = Color(0, 0, 0, 0);
        fade.raycastTarget = true;  // the album below waits while a sticker is shown
        auto& darken = fade.gameObject().AddComponent<AnimatedColor>();
        darken.targetColor = Color(0.05f, 0.02f, 0.12f, 0.78f);
        darken.revertWhenFinished = true;
        darken.effectTime = kPopPartsSeconds;

        Image& big = Picture(shown, "StickerSprite", Centred({0, 0}, {kPoppedSide, kPoppedSide}),
                             SolidArt(Color::clear(), "clear"), true);
        big.raycastTarget = false;

        Text& skinName = Label(shown, "SkinName", Centred({0, -130}, {1000, 300}), "",
                               {110, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
        auto& nameEntry = skinName.gameObject().AddComponent<AnimatedEntry>();
        nameEntry.offset = true;
        nameEntry.revertVarsWhenFinished = true;
        nameEntry.startScale = {0.0f, 0.0f, 1.0f};
        nameEntry.effectTime = kPopPartsSeconds;

        const ButtonColor color = kind == PopUpKind::select ? ButtonColor::green
                                  : kind == PopUpKind::rate  ? ButtonColor::orange
                                                             : ButtonColor::blue;
        const char* key = kind == PopUpKind::select ? "selectButton" : kind == PopUpKind::rate ? "rateButton" : "followButton";
        const char* english = kind == PopUpKind::select ? "Play" : kind == PopUpKind::rate ? "Rate the game" : "Follow us";
        Button& button = MenuButton(shown, "SelectButton", Centred({0, -600}, {640, 190}), color,
                                    kind == PopUpKind::select ? Icon::play : Icon::star, key, english, 60);
        // The caption child is the button's "Text".
        CaptionOf(button).gameObject().SetName("Text");
        auto& buttonEntry = button.gameObject().AddComponent<AnimatedEntry>();
        buttonEntry.offset = true;
        buttonEntry.revertVarsWhenFinished = true;
        buttonEntry.startScale = {0.0f, 0.0f, 1.0f};
        buttonEntry.effectTime = kPopPartsSeconds;
        buttonEntry.delay = 0.1f;

        GameObject& holder = button.gameObject();
        if (kind == PopUpKind::select) {
            const Ref<SelectButton> select = &holder.AddComponent<SelectButton>();
            Bind(button, [select] {
                if (select) select->SelectCharacter();
            });
        } else {
            Text& hint = Label(shown, "Hint", Centred({0, -810}, {900, 140}),
                               kind == PopUpKind::rate ? "Rate the game to get this sticker!"
                                                       : "Follow us to get this sticker!",
                               {44, FontStyle::Normal, Color::white(), TextAnchor::MiddleCenter});
            Localize(hint, kind == PopUpKind::rate ? "rateToUnlock" : "followToUnlock");
            if (kind == PopUpKind::rate) {
                const Ref<RateButton> rate = &holder.AddComponent<RateButton>();
                Bind(button, [rate] {
                    if (rate) rate->googlePlayAndUnlock();
                });
            } else {
                const Ref<FollowButton> follow = &holder.AddComponent<FollowButton>();
                Bind(button, [follow] {
                    if (follow) follow->twitterAndUnlock();
                });
            }
        }
        return root;
    });
}

/// An arrow holder whose first child is the visible, pressable arrow.
GameObject& Arrow(GameObject& canvas, const std::string& name, float x, Icon icon) {
    GameObject& holder = Element(canvas, name, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {x, 140.0f}, {170, 170}});
    RoundButton(holder, "Arrow", Centred({0, 0}, {170, 170}), ButtonColor::orange, icon);
    return holder;
}

void BuildKeptAlbum(Scene& scene) {
    GameObject& root = scene.Create("AlbumScene");
    root.AddComponent<AlbumScene>();
    root.AddComponent<AlbumFiller>();

    GameObject& eye = root.CreateChild("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
    eye.AddComponent<Camera>().backgroundColor = kAlbumSky;

    const Vector2 screen = CanvasUnits();
    GameObject& canvas = RootCanvas(scene, "Canvas");
    canvas.SetParent(&root, false);
    // Scaled for this screen from the first frame on: the pages remember where they rest when built.
    canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = screen.x > 1080.5f ? 1.0f : 0.0f;
    Picture(canvas, "Backdrop", Filling(-400), SolidArt(kAlbumSky, "albumSky"), false);

    // The pages' parent; its touch reader goes first, the page manager reads it when it wakes.
    GameObject& pagesRoot = Element(canvas, "PageManager", Filling());
    auto& touch = pagesRoot.AddComponent<AlbumTouchInput>();
    touch.offset = kTouchOffset;
    auto& pages = pagesRoot.AddComponent<PageManager>();
    pages.percentToTurn = kPercentToTurn;
    pages.xOffset = kSlide;

    Image& shade = Picture(canvas, "PageOverlay", Centred({0, 0}, {120, screen.y + 200}), EdgeShadeArt(), false);
    // As tall as the canvas whatever shape the screen takes later.
    shade.rectTransform().SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    shade.rectTransform().SetSizeDelta({120.0f, 200.0f});
    pages.pageOverlay = &shade.gameObject();

    GameObject& managerObject = root.CreateChild("AlbumManager");
    managerObject.AddComponent<AudioSource>();
    auto& album = managerObject.AddComponent<AlbumManager>();
    album.popUpDuration = kPopUpSeconds;
    album.pageManager = pages;
    album.stickerPopUp = SoundSynth::Effect(SoundEffect::ShopEntrance);
    album.stickerPopDown = SoundSynth::Effect(SoundEffect::CollectButton);
    album.pages = {SoundSynth::Effect(SoundEffect::Step), SoundSynth::Effect(SoundEffect::Crouch)};
    album.pageBGs = {SpriteOf(PageBackgroundArt(0, Color::Hex(0xFFF4DC), Color::Hex(0xFFD9C2))),
                     SpriteOf(PageBackgroundArt(1, Color::Hex(0xE3F6FF), Color::Hex(0xC9DDFF))),
                     SpriteOf(PageBackgroundArt(2, Color::Hex(0xEAFBE3), Color::Hex(0xCDEFD0)))};
    const int maskWidth = 600, maskHeight = 400;
    const auto mask = MakePageMask(false, maskWidth, maskHeight, kEdgeLean);
    const auto maskInv = MakePageMask(true, maskWidth, maskHeight, kEdgeLean);
    album.page = PageDesign(screen, mask, maskInv);
    album.pageForScreen = [mask, maskInv] { return PageDesign(CanvasUnits(), mask, maskInv); };
    album.sticker = SlotDesign();
    album.popup = PopUpDesign("PopUp", PopUpKind::select);
    // A build with no store page or social profile to open asks for neither: those stickers pop up
    // like the others.
    const OutboundLinks& links = OutboundLinks::Current();
    album.popupRate = links.hasStore() ? PopUpDesign("PopUpRate", PopUpKind::rate) : album.popup;
    album.popupFollow = links.hasSocial() ? PopUpDesign("PopUpFollow", PopUpKind::follow) : album.popup;
    const Ref<AlbumManager> manager = &album;

    Button& home = RoundButton(canvas, "HomeButton", FromTopLeft(40, 40, {150, 150}), ButtonColor::purple, Icon::home);
    Bind(home, [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->LoadMainMenu();
    });
    Image& footer = Picture(canvas, "PageCounter", AlongBottom(60, {520, 150}),
                            WellArt(520, 150, 40, Color(0.12f, 0.08f, 0.3f, 0.55f), Color(1, 1, 1, 0.25f), "albumCounter"), false);
    auto& counter = footer.gameObject().AddComponent<AlbumPageCounter>();
    counter.pages = pages;
    counter.label = Label(footer.gameObject(), "Text", Filling(12), "",
                          {42, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Fitted(*counter.label, 22, 42);

    GameObject& left = Arrow(canvas, "LeftArrow", -360.0f, Icon::arrowLeft);
    GameObject& right = Arrow(canvas, "RightArrow", 360.0f, Icon::arrowRight);
    album.leftArrow = left;
    album.rightArrow = right;
    Bind(*left.GetChild(0).GetComponent<Button>(), [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->PreviousPage();
    });
    Bind(*right.GetChild(0).GetComponent<Button>(), [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->NextPage();
    });

    // Left and Right past the last sticker of a page, and the shoulders, turn the page.
    auto& focus = canvas.AddComponent<FocusScope>();
    focus.onEdge = [manager](FocusDirection direction) {
        if (!manager) return;
        if (direction == FocusDirection::Left) manager->PreviousPage();
        if (direction == FocusDirection::Right) manager->NextPage();
    };
    focus.onPage = [manager](int step) {
        if (!manager) return;
        if (step < 0) manager->PreviousPage();
        else manager->NextPage();
    };

    // The pop-up goes in before these last two: the shape symbol shows over the darkening.
    GameObject& shape = Element(canvas, "Shape", Centred({0, -310}, {640, 130}));
    Picture(shape, "ShapeSymbol", FromTopLeft(40, 10, {120, 120}), SolidArt(Color::clear(), "clear"), true)
        .SetEnabled(false);
    Text& shapeName = Label(shape, "ShapeName", FromTopLeft(180, 0, {440, 140}), "",
                            {64, FontStyle::Bold, Color::Hex(0xFFD54A), TextAnchor::MiddleLeft});
    auto& shapeText = shapeName.gameObject().AddComponent<LocalizedText>();
    shapeText.register_ = false;  // filled by the album for each sticker
    auto& shapeStates = shape.AddComponent<Animator>();
    shapeStates.controller = ShapeStates(&shape);
    shape.transform().localScale = {0.0f, 0.0f, 1.0f};
    Element(canvas, "PopUpTop", Filling());

    GameObject& curtain = BuildSceneTransition(scene, true);
    curtain.SetName("AlbumSceneTransition");
    curtain.AddComponent<OpenCurtainOnShow>();
    curtain.parent()->SetParent(&root, false);
}

}  // namespace

void BuildAlbumScene(Scene& scene) {
    // The album is built once; a later load only hands over to the kept one.
    if (AlbumScene::instance) {
        scene.Create("AlbumScene").AddComponent<AlbumScene>();
        return;
    }
    BuildKeptAlbum(scene);
}

}  // namespace tw
