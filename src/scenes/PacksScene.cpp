#include "scenes/PacksScene.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "collection/AdsPacketsManager.h"
#include "collection/PackAnimator.h"
#include "collection/PackEffects.h"
#include "collection/PacketCutter.h"
#include "collection/PacketsManager.h"
#include "content/Painter.h"
#include "content/PickupArt.h"
#include "content/Sdf.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/FocusScope.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Scrollbar.h"
#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedPosSimple.h"
#include "frontend/AnimatedPos.h"
#include "frontend/BoneCurve.h"
#include "frontend/CanvasMatchAspect.h"
#include "frontend/Fade.h"
#include "frontend/LiveCaption.h"
#include "frontend/SceneLoader.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuBuilders.h"
#include "save/ProgressManager.h"
#include "scenes/SceneKit.h"
#include "scenes/TutorialGuide.h"
#include "services/SocialSharePic.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

using namespace kit;
using namespace main_menu;

constexpr int kPackPrice = 100;  // the starting coins buy the first packs
// Length of each slide and fade state. The Animators built here all run on unscaled time, so a
// changed time scale does not stretch it.
constexpr float kPanelSeconds = 0.35f;
constexpr float kStripWidth = 700.0f;
constexpr float kStripHeight = 130.0f;

/// States that slide one panel: each trigger of `moves` takes it from where it is to its target.
std::shared_ptr<AnimatorController> SlideStates(
    const Ref<RectTransform>& panel, std::initializer_list<std::pair<const char*, Vector2>> moves) {
    // The controller outlives this call, so its callbacks own what they need: a Ref to the panel,
    // a shared start position and a copy of the target.
    auto controller = std::make_shared<AnimatorController>();
    // Idle has no Drive callback, so it leaves the panel where the builder put it.
    controller->AddState("Idle");
    // One start position shared by all the states of this controller. Only one of them drives the
    // panel at a time, and each overwrites it on entry.
    auto from = std::make_shared<Vector2>();
    for (const auto& [trigger, target] : moves) {
        // A named copy, since a lambda cannot capture a structured binding before C++20.
        const Vector2 to = target;
        AnimatorState& state = controller->AddState(trigger, kPanelSeconds);
        // Reading the position on entry keeps an interrupted slide smooth: if "close" arrives
        // while "open" has the panel at y = -900, the panel leaves from -900 and does not jump to
        // 0 first.
        state.OnEnter([panel, from](Animator&) {
            if (panel) *from = panel->anchoredPosition();
        });
        state.Drive([panel, from, to](Animator&, float t) {
            if (panel) panel->SetAnchoredPosition(Vector2::Lerp(*from, to, EaseOut(t)));
        });
        // State and trigger share one name, so a new entry in `moves` needs no other wiring.
        // AllowSelf lets a repeated trigger restart its own state, which then reads a new start
        // position.
        controller->AddAnyStateTransition(trigger).OnTrigger(trigger).AllowSelf();
    }
    return controller;
}

/// States that fade one picture to the alpha of each trigger.
std::shared_ptr<AnimatorController> FadeStates(const Ref<Image>& picture,
                                               std::initializer_list<std::pair<const char*, float>> fades) {
    // Works like SlideStates with an alpha in place of a position; only the alpha is written, so
    // the picture keeps its tint.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    auto from = std::make_shared<float>();
    for (const auto& [trigger, alpha] : fades) {
        const float to = alpha;
        AnimatorState& state = controller->AddState(trigger, kPanelSeconds);
        state.OnEnter([picture, from](Animator&) {
            if (picture) *from = picture->color.a;
        });
        state.Drive([picture, from, to](Animator&, float t) {
            // Linear, and clamped so that the alpha cannot pass its target. For the overlay's
            // "FadeIn" from 0 to 0.6, t = 0.5 gives 0.3; a "FadeOut" entered at that moment starts
            // from 0.3.
            if (picture) picture->color.a = *from + (to - *from) * std::clamp(t, 0.0f, 1.0f);
        });
        controller->AddAnyStateTransition(trigger).OnTrigger(trigger).AllowSelf();
    }
    return controller;
}

/// The body of a closed pack falls away on "pack_out".
std::shared_ptr<AnimatorController> PackOutStates(const Ref<RectTransform>& body) {
    // There is no trigger for the way back, so this controller cannot restore a body that has
    // fallen.
    return SlideStates(body, {{"pack_out", {0.0f, -1500.0f}}});
}

/// The scissors hint swings in on "enter".
std::shared_ptr<AnimatorController> ScissorsStates(const Ref<Image>& scissors) {
    // Only the alpha changes: PackDesign builds the picture at 0 and "enter" takes it to 1 without
    // moving it.
    return FadeStates(scissors, {{"enter", 1.0f}});
}

constexpr int kGlowSize = 900;
constexpr int kRaysSize = 1300;

/// A warm light fading out from the middle.
ArtCache::Picture GlowArt(int size) {
    return Art().Get("ui/revealGlow/" + SizeKey(size, size), [size] {
        const float r = size * 0.5f;
        Painter p(size, size);
        p.Fill(Sdf::Circle({r, r}, r),
               Paint::Radial({r, r}, r,
                             {{0.0f, Color(1.0f, 0.97f, 0.8f, 0.95f)},
                              {0.45f, Color(1.0f, 0.85f, 0.4f, 0.55f)},
                              {1.0f, Color(1.0f, 0.8f, 0.3f, 0.0f)}}));
        return p.ToBitmap("RadialGlow");
    });
}

/// Twelve soft beams around the middle, fading toward their tips.
ArtCache::Picture RaysArt(int size) {
    return Art().Get("ui/revealRays/" + SizeKey(size, size), [size] {
        const float r = size * 0.5f;
        Painter p(size, size);
        p.FillSoft(Sdf::Star({r, r}, r * 0.98f, r * 0.22f, 12),
                   Paint::Radial({r, r}, r, {{0.0f, Color(1, 1, 0.9f, 0.8f)}, {1.0f, Color(1, 0.9f, 0.5f, 0.0f)}}),
                   6.0f);
        return p.ToBitmap("LightRays");
    });
}

/// One light of the reveal: hidden and small until its entry fades it in and grows it to full size;
/// the exit plays the same way back.
std::pair<Ref<AnimatedColor>, Ref<AnimatedPosSimple>> RevealLight(GameObject& parent, const std::string& name,
                                                                  ArtCache::Picture picture, int size, float delay,
                                                                  float seconds) {
    Image& light = Picture(parent, name, Centred({0, 0}, {float(size), float(size)}), std::move(picture), false);
    light.raycastTarget = false;
    light.color = Color(1, 1, 1, 0);
    auto& fade = light.gameObject().AddComponent<AnimatedColor>();
    fade.targetColor = Color::white();
    fade.revertWhenFinished = true;
    fade.delay = delay;
    fade.effectTime = seconds;
    light.transform().localScale = {0.5f, 0.5f, 1.0f};
    auto& grow = light.gameObject().AddComponent<AnimatedPosSimple>();
    grow.offset = true;  // in place, half again as large
    grow.startPos = Vector3::zero();
    grow.startScale = {0.5f, 0.5f, 0.0f};
    grow.revertVarsWhenFinished = true;
    grow.delay = delay;
    grow.effectTime = seconds;
    return {&fade, &grow};
}

/// A closed pack design: the strip to tear off, the body, and the scissors hint, in that order.
Prefab PackDesign(const std::string& name, Color tone) {
    // The name and colour are captured by value, so the builder still has its own copies if it
    // runs after this call has returned. The name also prefixes the art names, which keeps the two
    // pack designs apart.
    return Prefab(name, [name, tone] {
        auto root = GameObject::New(name);
        GameObject& pack = *root;
        RectTransform& rect = RectTransform::Of(pack);
        // The 130 of the strip and the 870 of the body add up to this height, so the two parts
        // meet without a gap. Change all three together.
        rect.SetSizeDelta({700, 1000});
        // With a centred anchor and pivot the pack's top is at 60 + 500 = 560 and the strip's
        // middle at 560 - 65 = 495, which puts it under the cutting bar that BuildPacksScene
        // centres at 500. Moving one means moving the other.
        rect.SetAnchoredPosition({0, 60});

        // The strip is drawn by its six bones, chained from its right end leftwards, so that each bend
        // carries the rest of the strip with it: the left tip, where the cut starts, curls up first.
        GameObject& strip = Element(pack, "Strip", AlongTop(0, {kStripWidth, kStripHeight}));
        auto& tear = strip.AddComponent<AnimatedPos>();
        // With the offset the strip flies this far from where it lies.
        tear.offset = true;
        tear.effectTime = 0.6f;
        tear.startPos = {900, 300, 0};
        auto& curve = strip.AddComponent<BoneCurve>();
        curve.value = 8.0f;
        curve.maxValue = 40.0f;
        // Pointers to the curve's six separate fields, so that the loop below can fill them by
        // index; the loop's limit has to match this list.
        Ref<GameObject>* bones[] = {&curve.bone_1, &curve.bone_2, &curve.bone_3,
                                    &curve.bone_4, &curve.bone_5, &curve.bone_6};
        // Each piece reaches a little under the next one, so that no gap opens at a bent joint.
        constexpr float kOverlap = 18.0f;
        // The six pieces have to span the strip exactly. Each joint advances by (700 - 18) / 6,
        // about 113.67, and each piece is 18 longer, about 131.67; five advances plus one whole
        // piece give 5 * 113.67 + 131.67 = 700.
        constexpr float kBoneLength = (kStripWidth - kOverlap) / 6.0f;
        constexpr Vector2 kPieceSize{kBoneLength + kOverlap, kStripHeight};
        GameObject* holder = &strip;
        for (int i = 0; i < 6; ++i) {
            // Each piece hangs by its left middle from the right middle of its holder. The first
            // sits right on the strip's edge; the others are pulled back by the overlap.
            const Place joint{
                {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {i == 0 ? 0.0f : -kOverlap, 0}, kPieceSize};
            Image& piece = Picture(*holder, "bone_" + std::to_string(i + 1), joint,
                                   WellArt(static_cast<int>(kPieceSize.x), static_cast<int>(kPieceSize.y),
                                           14.0f, tone, Color::white(), name + "StripPiece"),
                                   false);
            *bones[i] = piece.gameObject();
            // The next piece becomes a child of this one, which is what makes a rotation carry on
            // down the chain.
            holder = &piece.gameObject();
        }
        // The first bone turns the chain to point left; the curve keeps it folded so at rest.
        curve.bone_1->transform().localEulerAngles = {0.0f, 0.0f, 180.0f};

        Image& body = Picture(pack, "Body", AlongBottom(0, {700, 870}),
                              WellArt(700, 870, 40, tone, Color::white(), name + "Body"), false);
        auto& bodyStates = body.gameObject().AddComponent<Animator>();
        bodyStates.unscaledTime = true;
        bodyStates.controller = PackOutStates(&body.rectTransform());
        // A child of the body, so it falls away with it on "pack_out".
        Picture(body.gameObject(), "Logo", Centred({0, 40}, {380, 380}), Art().IconGlyph(Icon::star)).color =
            kGold;

        Image& scissors =
            Picture(pack, "Scissors", AlongTop(40, {160, 160}), Art().IconGlyph(Icon::arrowRight));
        // Invisible until the "enter" trigger fades it in.
        scissors.color.a = 0.0f;
        auto& fade = scissors.gameObject().AddComponent<Fade>();
        fade.f = fadeType::imagen;
        fade.speed = 3.0f;
        auto& scissorsStates = scissors.gameObject().AddComponent<Animator>();
        scissorsStates.unscaledTime = true;
        scissorsStates.controller = ScissorsStates(&scissors);
        return root;
    });
}

/// A label of the reveal on a pill, hidden until the reveal shows it; it then pops up where it is placed.
void RevealLabel(GameObject& sticker, const std::string& name, const Place& place, Color pill,
                 const std::string& english, const std::string& key, int captionSize) {
    const int w = static_cast<int>(place.size.x), h = static_cast<int>(place.size.y);
    Image& badge = Picture(sticker, name, place, PillArt(w, h, pill, name + "Pill"), false);
    Localize(Fitted(Label(badge.gameObject(), "Text", Filling(16), english,
                          {captionSize, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter}),
                    captionSize / 2, captionSize),
             key);
    auto& entry = badge.gameObject().AddComponent<AnimatedEntry>();
    entry.offset = true;
    entry.animateOnStart = true;
    entry.startScale = {0.2f, 0.2f, 1.0f};
    entry.effectTime = 0.4f;
    entry.SetEnabled(false);
    badge.gameObject().SetActive(false);
}

Prefab StickerDesign() {
    return Prefab("Sticker", [] {
        auto root = GameObject::New("Sticker");
        GameObject& sticker = *root;
        RectTransform& rect = RectTransform::Of(sticker);
        rect.SetSizeDelta({640, 640});
        auto& animator = sticker.AddComponent<PackAnimator>();
        Image& back = Picture(sticker, "Back", Filling(), PanelArt(640, 640), false);
        Image& front = Picture(sticker, "Front", Filling(40), SolidArt(Color::clear(), "stickerFront"));
        animator.back_sticker = back;
        animator.front_sticker = front;
        auto& states = sticker.AddComponent<Animator>();
        states.unscaledTime = true;
        states.controller = SlideStates(&rect, {{"ExitScreen", {0.0f, -1600.0f}}});

        RevealLabel(sticker, "NewSticker", FromTopRight(-60, 10, {260, 120}), Color::Hex(0xE8453C), "New!",
                    "newStickerBadge", 54);
        // A repeat says so in words as well as by its sound.
        RevealLabel(sticker, "RepeatedSticker", AlongBottom(-70, {560, 110}), Color::Hex(0x5B45B5),
                    "Already in your album", "repeatedStickerBadge", 44);
        return root;
    });
}

}  // namespace

void BuildPacksScene(Scene& scene) {
    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
    eye.AddComponent<Camera>().backgroundColor = Color::Hex(0x2B2150);

    // Woken before the interface: the shop fits the name label to the screen before the label's entry
    // tween takes its place as the place to land on.
    GameObject& managerObject = scene.Create("PacketsManager");
    managerObject.SetActive(false);

    GameObject& canvas = RootCanvas(scene, "Canvas");
    // The name label's entry tween returns it to where it was built: build it under the canvas's final
    // scaling, which the canvas would otherwise only pick on its first frame.
    if (auto* scaler = canvas.GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = CanvasMatchAspect::ScreenMatch();
    Picture(canvas, "Backdrop", Filling(-400), SolidArt(Color::Hex(0x4A3A8C), "packsSky"), false)
        .raycastTarget = false;

    auto& shop = managerObject.AddComponent<PacketsManager>();
    auto& cutter = managerObject.AddComponent<PacketCutter>();
    auto& adverts = managerObject.AddComponent<AdsPacketsManager>();
    adverts.packetsManager = shop;
    shop.packetPrice = kPackPrice;
    shop.lockedPackTime = 1.0f;

    Image& overlay =
        Picture(canvas, "BlackOverlay", Filling(-400), SolidArt(Color::black(), "packsOverlay"), false);
    overlay.color.a = 0.0f;
    auto& overlayStates = overlay.gameObject().AddComponent<Animator>();
    overlayStates.unscaledTime = true;
    overlayStates.controller = FadeStates(&overlay, {{"FadeIn", 0.6f}, {"FadeOut", 0.0f}});
    shop.blackOverlay = overlayStates;

    GameObject& effects = Element(canvas, "PackEffects", Centred({0, 80}, {10, 10}));
    PackEffects& glow = effects.AddComponent<PackEffects>();
    shop.packEffects = glow;
    // Behind the sticker: the rays come up a moment after the glow, both growing into place.
    std::tie(glow.lightRaysAnimatedColor, glow.lightRaysAnimatedPos) =
        RevealLight(effects, "LightRays", RaysArt(kRaysSize), kRaysSize, 0.25f, 0.7f);
    std::tie(glow.radialAnimatedColor, glow.radialAnimatedPos) =
        RevealLight(effects, "RadialGlow", GlowArt(kGlowSize), kGlowSize, 0.05f, 0.5f);

    GameObject& packArea = Element(canvas, "PackArea", Filling());
    shop.packParent = packArea;
    shop.packTemplates = {PackDesign("PackSunny", Color::Hex(0xFFB23E)),
                          PackDesign("PackMint", Color::Hex(0x3ECFA0))};
    GameObject& anchor = Element(canvas, "PackAnchor", Centred({0, 80}, {640, 640}));
    shop.packAnchor = anchor;
    shop.stickerTemplate = StickerDesign();

    Text& name = Label(canvas, "NameText", AlongTop(260, {1000, 300}), "",
                       {110, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 60;
    name.resizeTextMaxSize = 140;
    auto& nameEntry = name.gameObject().AddComponent<AnimatedEntry>();
    nameEntry.offset = true;
    // Pops in with the sticker and, run again as the sticker leaves, shrinks away with it.
    nameEntry.startScale = {0.0f, 0.0f, 1.0f};
    nameEntry.revertVarsWhenFinished = true;
    nameEntry.effectTime = 0.5f;
    shop.nameText = name;

    // The cut bar lies over the pack's strip.
    Image& track = Picture(canvas, "CuttingBar", Centred({0, 500}, {760, 120}),
                           PillArt(760, 120, Color(1, 1, 1, 0.25f), "cutTrack"), false);
    track.raycastTarget = true;
    auto& bar = track.gameObject().AddComponent<Scrollbar>();
    GameObject& slidingArea = Element(track.gameObject(), "Sliding Area", Filling());
    Image& handle = Picture(slidingArea, "Handle", Filling(), PillArt(150, 120, kGold, "cutHandle"), false);
    handle.raycastTarget = true;
    bar.handleRect = &handle.rectTransform();
    bar.SetSize(0.2f);
    cutter.progressBar = bar;
    cutter.holdCutSpeed = 0.8f;  // a little over a second of holding cuts it open
    // While the bar is out it alone holds the focus ring, so a held Enter cannot press what is behind.
    auto& cutScope = track.gameObject().AddComponent<FocusScope>();
    cutScope.modal = true;
    cutScope.firstSelected = &bar;
    // The first pack ever bought shows a finger dragging the handle along the bar, until the cut starts.
    GameObject& hintLane = Element(track.gameObject(), "CutHintLane", Filling());
    Image& finger = Picture(hintLane, "CutHint", {{0, 0.5f}, {0, 0.5f}, {0.39f, 0.93f}, {75, -10}, {150, 195}},
                            FingerPicture(), false);
    finger.raycastTarget = false;
    auto& slide = finger.gameObject().AddComponent<SlideHint>();
    slide.from = {75, -10};
    slide.to = {760 - 75, -10};
    const Ref<PacketCutter> cut = &cutter;
    auto& firstCut = hintLane.AddComponent<ShownWhile>();
    firstCut.target = &finger.gameObject();
    firstCut.shown = [cut] {
        return ProgressManager::Instance().progress.Stats_AllPacksOpened == 0 && cut && cut->getCutProgress() < 0.05f;
    };
    firstCut.Refresh();
    track.gameObject().SetActive(false);

    // The shop panel.
    GameObject& homePage = Page(canvas, "HomePanel");
    // No back button beside it: the ribbon is wide enough for the longest title on one line
    // ("Pochettes d’autocollants").
    PageTitle(homePage, "packsTitle", "Sticker packs", 940);
    // The balance on a plate like the menu's; only the shop writes its label (the count-up reads it).
    Image& plate = Picture(homePage, "MoneyPlate", FromTopRight(40, 265, {300, 110}),
                           WellArt(300, 110, 55.0f, kPlate, Color(1, 1, 1, 0.25f), "coinPlate"), false);
    Picture(plate.gameObject(), "CoinIcon", FromTopLeft(14, 16, {78, 78}), Art().PickupPicture(Pickup::Coin));
    shop.moneyText = Label(plate.gameObject(), "MoneyText", FromTopLeft(100, 0, {176, 110}), "0",
                           {58, FontStyle::Bold, Color::white(), TextAnchor::MiddleRight});

    // What the buy button buys: a closed pack, and its price.
    Image& preview =
        Picture(homePage, "PackPreview", Centred({0, 90}, {400, 570}),
                WellArt(400, 570, 30, Color::Hex(0xFFB23E), Color::white(), "packPreview"), false);
    Picture(preview.gameObject(), "PreviewStrip", AlongTop(0, {400, 80}),
            WellArt(400, 80, 20, Color::Hex(0xFFD27A), Color::white(), "packPreviewStrip"), false);
    Picture(preview.gameObject(), "PreviewLogo", Centred({0, -20}, {220, 220}), Art().IconGlyph(Icon::star))
        .color = kGold;
    GameObject& price = Element(homePage, "Price", AlongBottom(505, {270, 100}));
    Picture(price, "PriceCoin", FromTopLeft(0, 11, {78, 78}), Art().PickupPicture(Pickup::Coin));
    shop.packPriceText = Label(price, "PackPriceText", FromTopLeft(90, 0, {180, 100}), "0",
                               {64, FontStyle::Bold, kGold, TextAnchor::MiddleLeft});
    Button& buy = MenuButton(homePage, "BuyButton", AlongBottom(300, {600, 190}), ButtonColor::blue,
                             Icon::star, "buyPackButton", "Buy", 64);
    shop.buyButton = buy;
    canvas.AddComponent<FocusScope>().firstSelected = &buy;
    if (auto* face = buy.GetComponent<Image>()) shop.buttonBlue = face->sprite;
    shop.buttonGrey = SpriteOf(ButtonArt(ButtonColor::grey, 600, 190));
    Button& home = MenuButton(homePage, "HomeButton", FromTopLeft(40, 250, {300, 140}), ButtonColor::purple,
                              Icon::home, "homeButton", "Menu", 44);
    shop.home = home;
    auto& homeStates = homePage.AddComponent<Animator>();
    homeStates.unscaledTime = true;
    homeStates.controller =
        SlideStates(&RectTransform::Of(homePage), {{"open", {0, 0}}, {"close", {0, -2200}}});
    shop.homePanel = homeStates;

    // The panel after a reveal, kept below the screen until "open".
    GameObject& playPage = Page(canvas, "PlayPanel");
    RectTransform::Of(playPage).SetAnchoredPosition({0, -2200});
    Button& play = MenuButton(playPage, "PlayButton", AlongBottom(330, {600, 190}), ButtonColor::green,
                              Icon::play, "playWithStickerButton", "Play", 64);
    Button& goBack = MenuButton(playPage, "GoBackButton", FromTopLeft(40, 40, {420, 140}),
                                ButtonColor::purple, Icon::arrowLeft, "backButton", "Back", 40);
    Button& share = MenuButton(playPage, "ShareButton", FromTopRight(40, 40, {420, 140}), ButtonColor::blue,
                               Icon::share, "shareButton", "Share", 40);
    shop.playButton = play;
    shop.goBackButton = goBack;
    shop.shareButton = share;
    for (Button* button : {&play, &goBack, &share}) button->interactable = false;
    auto& playStates = playPage.AddComponent<Animator>();
    playStates.unscaledTime = true;
    playStates.controller = SlideStates(
        &RectTransform::Of(playPage),
        {{"open", {0, 0}}, {"open_share", {0, 0}}, {"close", {0, -2200}}, {"close_share", {0, -2200}}});
    shop.playPanel = playStates;

    // The album is offered in the shop and after a reveal, so it belongs to neither panel.
    Button& albumOnHome = MenuButton(canvas, "AlbumButton", AlongBottom(90, {500, 160}), ButtonColor::pink,
                                     Icon::album, "albumButton", "Album", 52);
    shop.album = albumOnHome;
    // Once slid in after a reveal, the panel holds the ring, on a match with the new sticker.
    auto& revealFocus = playPage.AddComponent<FocusScope>();
    revealFocus.firstSelected = &play;
    revealFocus.alsoInside.push_back(&albumOnHome.gameObject());

    auto& sharePic = share.gameObject().AddComponent<SocialSharePic>();
    sharePic.hiScoreLocalizationId = "shareStickerMessage";
    sharePic.normalMatchLocalizationId = "shareStickerMessage";
    // A message the language files lack is left out rather than sent as its key.
    sharePic.lookUpText = [](const std::string& key) {
        std::optional<std::string> text;
        if (LocalizationManager::instance) text = LocalizationManager::instance->getText(key);
        return text.value_or(std::string());
    };
    // The picture is the sticker just drawn: the buttons around it stay out of it.
    HideWhileSharing(sharePic, {&play.gameObject(), &goBack.gameObject(), &share.gameObject(),
                                &albumOnHome.gameObject()});
    sharePic.onShared = AnnounceShare;

    Button& coins = MenuButton(homePage, "CoinsButton", FromTopRight(40, 400, {480, 140}),
                               ButtonColor::orange, Icon::play, "freeCoinsButton", "Free coins", 44);
    Fitted(CaptionOf(coins), 26, 44);  // "Gratismünzen" and "Pièces gratuites" run long
    shop.coinsButton = coins;
    adverts.buyButton = buy;
    adverts.album = albumOnHome;
    adverts.home = home;
    adverts.coinsAdButton = coins;

    // The coins-for-advert offer, and the wait until the next batch; both below the screen until asked.
    GameObject& offer = Card(canvas, "CoinsPanel", 900, 700, -2200);
    Text& question = Label(offer, "Question", AlongTop(60, {800, 220}), "Look at your collection card to earn 50 coins?",
                           {54, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    Localize(Fitted(question, 30, 54), "coinsOfferCard");
    Button& yes = MenuButton(offer, "YesButton", AlongBottom(60, {360, 150}), ButtonColor::green, Icon::play,
                             "yesButton", "Yes", 52);
    adverts.viewsLeftText = Label(offer, "ViewsLeft", AlongTop(290, {800, 140}), "",
                                  {40, FontStyle::Normal, kMuted, TextAnchor::MiddleCenter});
    Fitted(*adverts.viewsLeftText, 24, 40);
    Text& notice = Label(offer, "NoAdvertNotice", AlongBottom(230, {800, 160}),
                         "No advert is available right now. Please try again later.",
                         {40, FontStyle::Normal, kMuted, TextAnchor::MiddleCenter});
    Localize(Fitted(notice, 24, 40), "noAdvertAvailable");
    notice.gameObject().SetActive(false);
    Button& no =
        RoundButton(offer, "NoButton", FromTopRight(-30, -30, {120, 120}), ButtonColor::pink, Icon::close);
    adverts.y = yes;
    adverts.n = no;
    adverts.noAdvertNotice = notice.gameObject();
    auto& offerStates = offer.AddComponent<Animator>();
    offerStates.unscaledTime = true;
    offerStates.controller =
        SlideStates(&RectTransform::Of(offer), {{"inAvailable", {0, -60}}, {"outAvailable", {0, -2200}}});
    adverts.coinsPanelAnim = offerStates;
    auto& offerScope = offer.AddComponent<FocusScope>();
    offerScope.modal = true;
    offerScope.firstSelected = &no;

    GameObject& wait = Card(canvas, "AlreadyCoinsPanel", 900, 600, -2200);
    Text& waitText = Label(wait, "WaitText", AlongTop(60, {800, 160}),
                           "More free coins in:", {54, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    Localize(Fitted(waitText, 30, 54), "coinsWaitText");
    adverts.timeLeft = Label(wait, "TimeLeft", AlongTop(240, {800, 120}), "00:00:00",
                             {72, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
    Button& ok = MenuButton(wait, "OkButton", AlongBottom(50, {360, 150}), ButtonColor::blue, Icon::play,
                            "okButton", "OK", 52);
    adverts.alreadyY = ok;
    auto& waitStates = wait.AddComponent<Animator>();
    waitStates.unscaledTime = true;
    waitStates.controller =
        SlideStates(&RectTransform::Of(wait), {{"inNo", {0, -60}}, {"outNo", {0, -2200}}});
    adverts.alreadyCoinsPanelAnim = waitStates;
    wait.AddComponent<FocusScope>().modal = true;

    const Ref<AdsPacketsManager> advertsRef = &adverts;
    Bind(coins, [advertsRef] {
        if (advertsRef) advertsRef->openCoinsPanel();
    });
    Bind(yes, [advertsRef] {
        if (advertsRef) advertsRef->watchAd();
    });
    Bind(no, [advertsRef] {
        if (advertsRef) advertsRef->HideAd();
    });
    Bind(ok, [advertsRef] {
        if (advertsRef) advertsRef->HideAlreadyAd();
    });

    const Ref<PacketsManager> manager = &shop;
    Bind(buy, [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->BuyPack();
    });
    Bind(home, [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->toggleOffButtons();
        manager->GoToMainMenu();
    });
    Bind(albumOnHome, [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->toggleOffButtons();
        manager->GoToAlbum();
    });
    Bind(play, [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->toggleOffButtons();
        manager->Play();
    });
    const Ref<SocialSharePic> sharer = &sharePic;
    Bind(share, [manager, sharer] {
        if (!manager || !sharer) return;
        manager->buttonSound();
        sharer->ButtonShare();
    });
    Bind(goBack, [manager] {
        if (!manager) return;
        manager->buttonSound();
        manager->BackToHomePanel();
    });

    managerObject.SetActive(true);
    BuildSceneTransition(scene, SceneLoader::instance && SceneLoader::instance->IsLoadingScene());
}

ArtCache::Picture RevealGlowArt(int size) { return GlowArt(size); }

}  // namespace tw
