// The interface of the "Game" scene: the top bar (pause, score, time bar), the coin and record labels,
// the two banners, the pause menu, the game-over menu, the hidden continue offer, and the state machine
// of "Canvas" whose states slide those panels on and off the screen.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "content/Painter.h"
#include "content/PickupArt.h"
#include "content/Sdf.h"
#include "engine/FocusScope.h"
#include "engine/AnimationCurve.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedTextColor.h"
#include "run/DestroyInTime.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/PickupCue.h"
#include "run/PlayerController.h"
#include "run/RematchPanel.h"
#include "run/TimebarAnimation.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/SocialSharePic.h"
#include "tutorial/TutorialHUDManager.h"
#include "words/LocalizationManager.h"
#include "words/LocalizedText.h"

namespace tw::game_scene {
namespace {

using namespace kit;

constexpr Color kInk = Color::Hex(0x3A3355);
constexpr Color kRim = Color::Hex(0x5B45B5);
constexpr Color kMuted = Color::Hex(0x8A80A8);
constexpr Color kPlate{0.12f, 0.08f, 0.3f, 0.45f};
constexpr Color kGold = Color::Hex(0xFFD54A);
constexpr Color kEndReason = Color::Hex(0xC0304F);
constexpr Color kEarnedInk = Color::Hex(0xA86A00);

// ---------------------------------------------------------------------------------------------------
// Where the panels go, in reference units of the 1080 x 1920 canvas (centre anchors unless stated).

/// The top bar hangs from the top edge; hidden, it waits just above it.
constexpr Vector2 kTopBarShown{0.0f, 0.0f};
constexpr Vector2 kTopBarHidden{0.0f, 420.0f};
/// The pause menu drops in from above and leaves upwards; the game-over menu rises from below.
constexpr Vector2 kPauseShown{0.0f, 40.0f};
constexpr Vector2 kAbove{0.0f, 2400.0f};
constexpr Vector2 kBelow{0.0f, -2400.0f};
/// The home and album buttons serve both menus: under the pause menu's continue button, or in the
/// game-over menu's bottom row beside the share button.
constexpr Vector2 kMenuRowInPause{0.0f, -210.0f};
constexpr Vector2 kMenuRowInGameOver{-110.0f, -390.0f};
constexpr Vector2 kMenuRowHalfGap{110.0f, 0.0f};

/// The game-over menu per screen shape: tall phones have room above it for the coin and record
/// labels, so it sits high; squarer screens push it down under them.
struct GameOverPlace {
    const char* trigger;
    Vector2 position;
};
constexpr GameOverPlace kGameOverPlaces[] = {
    {"Game_over_18:9", {0.0f, 10.0f}},
    {"Game_over_16:9", {0.0f, -20.0f}},
    {"Game_over_5:3", {0.0f, -40.0f}},
    {"Game_over_4:3", {0.0f, -60.0f}},
};

// Seconds of each move of the panels.
constexpr float kOpenSeconds = 0.45f;
constexpr float kCloseSeconds = 0.35f;
constexpr float kMenuSeconds = 0.4f;
constexpr float kGameOverSeconds = 0.6f;

// The banners are laid out at twice their shown size: the HUD shows them at half scale.
constexpr Vector2 kMilestoneSize{900.0f, 260.0f};
constexpr Vector2 kRecordSize{1400.0f, 260.0f};
/// The ribbon's cloth spans its width less the tails and the upper part of its height (UiArt::Banner):
/// the label's box is that much smaller, raised to the cloth's middle.
constexpr Vector2 kBannerTextInset{200.0f, 120.0f};
constexpr Vector2 kBannerTextOffset{0.0f, 30.0f};
constexpr int kBannerFontMax = 140;
constexpr float kBannerSeconds = 1.6f;

/// The stripes of the time bar repeat every this many units and drift left.
constexpr float kStripePeriod = static_cast<float>(UiArt::kTimeBarStripePeriod);
constexpr float kStripeSpeed = -40.0f;

/// The time bar's warning over the match's last seconds.
constexpr float kLowTimeSeconds = 3.0f;
constexpr Color kLowTimeColor{1.0f, 0.25f, 0.2f, 1.0f};
constexpr float kLowTimePulseHz = 2.5f;
/// The glow a coin or clock pickup flares behind its HUD icon.
constexpr float kPickupCueSeconds = 0.5f;
constexpr float kPickupCueAlpha = 0.9f;
constexpr float kPickupCueSwell = 0.6f;
constexpr Color kCoinGlow = Color::Hex(0xFFE27A);
constexpr Color kClockGlow = Color::Hex(0x9BF0FF);
/// The coin balance's pop at each coin won: its growth and the seconds it takes to settle.
constexpr float kMoneyPopScale = 0.3f;
constexpr float kMoneyPopSeconds = 0.25f;
constexpr Color kReadyPlate{0.12f, 0.08f, 0.3f, 0.8f};

// ---------------------------------------------------------------------------------------------------
// Scene-side helpers.

/// Keeps a clip window as wide as the filled part of an image, so that the stripes over the time bar
/// end where the fill does.
class FillWindow : public Component {
public:
    Ref<Image> source;

    void LateUpdate() override {
        if (!source) return;
        RectTransform& window = RectTransform::Of(gameObject());
        window.SetAnchorMax({std::clamp(source->fillAmount, 0.0f, 1.0f), window.anchorMax().y});
    }
};

enum PanelId { kTopBar, kPausePanel, kGameOverPanel, kMenuRow, kPanelCount };

/// The panels the canvas states move, and where each was when the current state began.
struct PanelMotion {
    std::array<Ref<RectTransform>, kPanelCount> rects;
    std::array<Vector2, kPanelCount> from{};
};
/// Where a state takes each panel; a panel without a target stays where it is.
using Targets = std::array<std::optional<Vector2>, kPanelCount>;

/// A state entered by the trigger of its name from any state (also from itself, so that a repeated
/// trigger never stays pending), moving the panels from where they are to its targets.
AnimatorState& AddMotionState(AnimatorController& controller, const std::string& name, float seconds,
                              const Targets& targets, const std::shared_ptr<PanelMotion>& motion) {
    AnimatorState& state = controller.AddState(name, seconds);
    state.OnEnter([motion](Animator&) {
        for (int i = 0; i < kPanelCount; ++i)
            if (motion->rects[i]) motion->from[i] = motion->rects[i]->anchoredPosition();
    });
    state.Drive([motion, targets](Animator&, float t) {
        const float eased = EaseOut(t);
        for (int i = 0; i < kPanelCount; ++i)
            if (targets[i] && motion->rects[i])
                motion->rects[i]->SetAnchoredPosition(Vector2::Lerp(motion->from[i], *targets[i], eased));
    });
    controller.AddAnyStateTransition(name).OnTrigger(name).AllowSelf();
    return state;
}

std::shared_ptr<AnimatorController> CanvasStates(const std::shared_ptr<PanelMotion>& motion,
                                                 const Ref<HUDManager>& hud) {
    auto controller = std::make_shared<AnimatorController>();
    // The first state is the default one: the match opens with the top bar sliding in.
    AddMotionState(*controller, "Game_open", kOpenSeconds, {kTopBarShown, kAbove, kBelow, kBelow}, motion);
    // Added before "Pause_open": the back key fires both at once and the bar must leave first.
    AddMotionState(*controller, "Game_close", kCloseSeconds, {kTopBarHidden, {}, {}, {}}, motion);
    AddMotionState(*controller, "Pause_open", kMenuSeconds,
                   {kTopBarHidden, kPauseShown, {}, kPauseShown + kMenuRowInPause}, motion);
    // Leaving the pause brings the top bar back: nothing else reopens it.
    AddMotionState(*controller, "Pause_close", kCloseSeconds,
                   {kTopBarShown, kAbove, {}, kAbove + kPauseShown + kMenuRowInPause}, motion);
    for (const GameOverPlace& place : kGameOverPlaces) {
        AnimatorState& state = AddMotionState(
            *controller, place.trigger, kGameOverSeconds,
            {kTopBarHidden, kAbove, place.position, place.position + kMenuRowInGameOver}, motion);
        // Once the menu is in place: the coins count up to the new balance, and a record shows its badge.
        state.Event(1.0f, "GameOverShown", [hud](Animator&) {
            if (!hud) return;
            hud->UpdateMoney();
            if (hud->newHiscore) hud->ActiveHiScore();
        });
    }
    return controller;
}

// ---------------------------------------------------------------------------------------------------
// Pieces.

/// The smoky plate under the labels that sit on the sky, so that white type reads on a day sky too.
ArtCache::Picture PlateArt(int width, int height) {
    return WellArt(width, height, 36, kPlate, Color(1, 1, 1, 0.25f), "plate");
}

/// The vertical middle of a button face of height `h` (the art keeps a lip under the face).
float FaceMiddle(float h) { return (0.93f * h - 8.0f) * 0.5f; }

ButtonFace Face(ButtonColor color, Icon icon, std::string caption, float height, int captionSize) {
    ButtonFace face{color, icon, std::move(caption), captionSize};
    face.iconSize = 80.0f;
    face.iconInset = {44.0f, FaceMiddle(height) - face.iconSize * 0.5f};
    return face;
}

/// A button with a localized caption that shrinks for long translations.
Button& LocalizedButton(GameObject& parent, const std::string& name, const Place& place,
                        const ButtonFace& face, const char* key) {
    Button& button = CaptionButton(parent, name, place, face);
    Localize(Fitted(CaptionOf(button), face.captionSize * 3 / 5, face.captionSize), key);
    return button;
}

/// Runs `action` on the match manager after the click sound, while the match manager exists.
void Bind(Button& button, const Ref<GameManager>& match, std::function<void(GameManager&)> action) {
    button.onClick.push_back([match, action = std::move(action)] {
        if (!match) return;
        match->buttonSound();
        action(*match);
    });
}

/// A full-screen dark backdrop, hidden until a menu asks for it.
GameObject& Backdrop(GameObject& canvas, const std::string& name, float alpha) {
    Image& shade = Picture(canvas, name, Filling(), SolidArt(Color::black(), "black"), false);
    shade.color = Color(1.0f, 1.0f, 1.0f, alpha);
    shade.raycastTarget = true;  // the world behind does not take touches meant for the menu
    shade.gameObject().SetActive(false);
    return shade.gameObject();
}

/// A time bar: its frame, the fill the HUD cuts, and (when `stripes`) the drifting stripes over it.
Image& TimeBarInto(GameObject& bar, int width, int height, bool stripes) {
    Picture(bar, "Frame", Filling(), TimeBarArt(TimeBarPart::frame, width, height), false);
    Image& fill = Picture(bar, "Fill", Filling(), TimeBarArt(TimeBarPart::fill, width, height), false);
    if (!stripes) return fill;
    GameObject& window = Element(bar, "StripeWindow", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    window.AddComponent<Mask>();
    window.AddComponent<FillWindow>().source = &fill;
    // Anchored at the window's pivot, so the strip's local x is the drift that TimebarAnimation wraps.
    const int stripWidth = width + 2 * UiArt::kTimeBarStripePeriod;
    Image& strip = Picture(window, "Stripes",
                           {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {float(stripWidth), float(height)}},
                           TimeBarArt(TimeBarPart::stripes, stripWidth, height), false);
    auto& drift = strip.gameObject().AddComponent<TimebarAnimation>();
    drift.speed = kStripeSpeed;
    drift.maxOffset = kStripePeriod;
    return fill;
}

/// A soft round glow, out until a pickup flares it; placed before the icon it sits behind.
PickupCue& PickupGlow(GameObject& parent, const std::string& name, const Place& place, Color tint) {
    ArtCache::Picture glow = Art().Get("ui/pickupGlow", [] {
        constexpr int kSide = 128;
        Painter painter(kSide, kSide);
        painter.FillSoft(Sdf::Circle({kSide * 0.5f, kSide * 0.5f}, kSide * 0.3f), Color::white(), kSide * 0.18f);
        return painter.ToBitmap("pickupGlow");
    });
    Image& image = Picture(parent, name, place, glow);
    image.color = Color(tint.r, tint.g, tint.b, 0.0f);
    auto& cue = image.gameObject().AddComponent<PickupCue>();
    cue.seconds = kPickupCueSeconds;
    cue.peakAlpha = kPickupCueAlpha;
    cue.swell = kPickupCueSwell;
    return cue;
}

GameObject& Banner(GameObject& canvas, const std::string& name, Vector2 size, const std::string& sample) {
    GameObject& banner = Element(canvas, name, Centred({0, 0}, size));
    Image& ribbon = banner.AddComponent<Image>();
    ribbon.sprite = SpriteOf(Art().Get("ui/banner/" + SizeKey(int(size.x), int(size.y)),
                                       [size] { return UiArt::Banner(int(size.x), int(size.y)); }));
    ribbon.raycastTarget = false;
    // The label sits on the ribbon's cloth, clear of its folded tails: a long translation that fills
    // the ribbon's whole width would run over them. Its text is set by the HUD.
    GameObject& caption = Element(banner, "Label", Centred(kBannerTextOffset, size - kBannerTextInset));
    Text& label = caption.AddComponent<Text>();
    label.text = sample;
    label.fontSize = kBannerFontMax;
    label.fontStyle = FontStyle::Bold;
    label.color = Color::white();
    label.alignment = TextAnchor::MiddleCenter;
    Fitted(label, 60, kBannerFontMax);
    label.raycastTarget = false;

    auto& entry = banner.AddComponent<AnimatedEntry>();
    entry.offset = true;
    entry.startPos = {0.0f, -60.0f, 0.0f};
    entry.startScale = {0.05f, 0.05f, 1.0f};
    entry.effectTime = 0.35f;
    entry.posCurveEntry = AnimationCurve::EaseInOut();
    entry.scaleCurveEntry = AnimationCurve({{0, 0, 0, 2.5f}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}});
    // The text flashes to gold; the HUD puts its first colour back before the next showing.
    auto& flash = caption.AddComponent<AnimatedTextColor>();
    flash.targetColor = kGold;
    flash.duration = 0.6f;
    flash.velocityCurve = AnimationCurve::EaseInOut();
    auto& hide = banner.AddComponent<DestroyInTime>();
    hide.timeToDestroy = kBannerSeconds;
    hide.destroy = false;
    banner.SetActive(false);
    return banner;
}

// ---------------------------------------------------------------------------------------------------
// The panels.

struct Built {
    Ref<Button> pause, continueButton, home, album, retry, share, yes, no;
    Ref<SocialSharePic> sharePic;
};

void BuildTopBar(GameObject& canvas, HUDManager& hud, PanelMotion& motion, Built& built) {
    GameObject& bar = Element(canvas, "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, kTopBarHidden, {0, 330}});
    motion.rects[kTopBar] = &RectTransform::Of(bar);

    built.pause =
        &RoundButton(bar, "PauseButton", FromTopLeft(36, 36, {140, 140}), ButtonColor::blue, Icon::pause);
    Image& plate = Picture(bar, "ScorePlate", AlongTop(30, {320, 170}), PlateArt(320, 170), false);
    Text& score = Label(plate.gameObject(), "Score", Filling(12), "0",
                        {140, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    // Four digits and more shrink into the plate.
    Fitted(score, 60, 140);
    hud.ScoreText = &score;

    constexpr int kBarWidth = 800, kBarHeight = 70;
    constexpr float kBarShift = 30.0f;  // right of the middle, leaving room for the clock at its left end
    GameObject& timeBar = Element(
        bar, "TimeBar", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kBarShift, -224}, {kBarWidth, kBarHeight}});
    hud.TimeBar = &TimeBarInto(timeBar, kBarWidth, kBarHeight, true);
    hud.lowTimeSeconds = kLowTimeSeconds;
    hud.lowTimeColor = kLowTimeColor;
    hud.lowTimePulseHz = kLowTimePulseHz;
    hud.clockCue = &PickupGlow(bar, "ClockGlow",
                               {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kBarShift - kBarWidth * 0.5f - 20, -194}, {130, 130}},
                               kClockGlow);
    Picture(bar, "TimeBarClock",
            {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kBarShift - kBarWidth * 0.5f - 20, -214}, {90, 90}},
            Art().PickupPicture(Pickup::Clock));
}

/// The coin balance and the record, top right; they stay through the menus (the coins count up there).
void BuildStats(GameObject& canvas, HUDManager& hud) {
    Image& plate = Picture(canvas, "Stats", FromTopRight(30, 30, {300, 170}), PlateArt(300, 170), false);
    GameObject& stats = plate.gameObject();
    hud.coinCue = &PickupGlow(stats, "CoinGlow", FromTopLeft(-11, -17, {130, 130}), kCoinGlow);
    Picture(stats, "CoinIcon", FromTopLeft(18, 12, {72, 72}), Art().PickupPicture(Pickup::Coin));
    hud.MoneyText = &Label(stats, "Coins", FromTopLeft(100, 8, {182, 80}), "0",
                           {58, FontStyle::Bold, Color::white(), TextAnchor::MiddleRight});
    hud.HighScoreText = &Label(stats, "HighScore", FromTopLeft(18, 92, {264, 66}), "HI: 0",
                               {46, FontStyle::Bold, kGold, TextAnchor::MiddleRight});
    // Each coin won pops the balance.
    hud.moneyPopScale = kMoneyPopScale;
    hud.moneyPopSeconds = kMoneyPopSeconds;
}

/// "Ready…" in the middle of the screen over the moment between a resume and the match moving again.
void BuildReadyCue(GameObject& canvas, HUDManager& hud) {
    Image& pill = Picture(canvas, "ReadyCue", Centred({0, 240}, {620, 190}), PillArt(620, 190, kReadyPlate, "ready"),
                          false);
    Localize(Fitted(Label(pill.gameObject(), "Text", Filling(20), "Ready…",
                          {96, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter}),
                    48, 96),
             "readyCue");
    pill.gameObject().SetActive(false);
    hud.readyCue = &pill.gameObject();
}

GameObject& BuildMenuRow(GameObject& canvas, PanelMotion& motion, Built& built) {
    GameObject& row = Element(canvas, "MenuButtons", Centred(kBelow, {400, 170}));
    motion.rects[kMenuRow] = &RectTransform::Of(row);
    built.home =
        &RoundButton(row, "HomeButton", Centred(-kMenuRowHalfGap, {170, 170}), ButtonColor::blue, Icon::home);
    built.album = &RoundButton(row, "AlbumButton", Centred(kMenuRowHalfGap, {170, 170}), ButtonColor::pink,
                               Icon::album);
    return row;
}

void BuildPausePanel(GameObject& canvas, PanelMotion& motion, Built& built) {
    Image& panel = Picture(canvas, "PausePanel", Centred(kAbove, {820, 880}), PanelArt(820, 880), false);
    panel.raycastTarget = true;
    GameObject& p = panel.gameObject();
    motion.rects[kPausePanel] = &panel.rectTransform();
    Localize(Fitted(Label(p, "PauseTitle", AlongTop(70, {700, 130}), "Paused",
                          {100, FontStyle::Bold, kRim, TextAnchor::MiddleCenter}),
                    60, 100),
             "pauseTitle");
    built.continueButton =
        &LocalizedButton(p, "ContinueButton", AlongTop(250, {620, 170}),
                         Face(ButtonColor::green, Icon::play, "Resume", 170, 64), "resumeButton");
}

void BuildGameOverPanel(GameObject& canvas, HUDManager& hud, PanelMotion& motion, Built& built) {
    Image& panel = Picture(canvas, "GameOverPanel", Centred(kBelow, {960, 1140}), PanelArt(960, 1140), false);
    panel.raycastTarget = true;
    GameObject& p = panel.gameObject();
    motion.rects[kGameOverPanel] = &panel.rectTransform();
    // The HUD sets the title's size for the screen's shape; longer translations shrink below it.
    hud.GameOverText = &Localize(Fitted(Label(p, "GameOverText", AlongTop(40, {900, 165}), "Game over",
                                              {120, FontStyle::Bold, kRim, TextAnchor::MiddleCenter}),
                                        60, 120),
                                 "gameOverTitle");
    // Why the match ended; the HUD writes it (the move the step needed, or the time bar).
    Text& reason = Label(p, "EndReason", AlongTop(205, {860, 66}), "",
                         {50, FontStyle::Bold, kEndReason, TextAnchor::MiddleCenter});
    hud.EndReasonText = &Fitted(reason, 30, 50);
    Localize(Fitted(Label(p, "ScoreCaption", AlongTop(278, {600, 56}), "Score",
                          {44, FontStyle::Bold, kMuted, TextAnchor::MiddleCenter}),
                    30, 44),
             "scoreLabel");
    hud.MatchScore = &Label(p, "MatchScore", AlongTop(326, {700, 184}), "0",
                            {130, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});

    // What the match earned; the HUD writes it.
    Text& earnedText = Label(p, "CoinsEarned", AlongTop(512, {600, 66}), "+0 coins",
                             {50, FontStyle::Bold, kEarnedInk, TextAnchor::MiddleCenter});
    hud.CoinsEarnedText = &Fitted(earnedText, 30, 50);

    // The badge of a new record, popped in by the HUD once the menu is up.
    Image& badge = Picture(p, "HiScoreBadge", AlongTop(588, {560, 96}),
                           PillArt(560, 96, Color::Hex(0xB0164F), "badge"), false);
    GameObject& b = badge.gameObject();
    Picture(b, "Star", FromTopLeft(24, 12, {72, 72}), Art().IconGlyph(Icon::star)).color = kGold;
    Localize(Fitted(Label(b, "BadgeText", FromTopLeft(100, 6, {440, 84}), "Record!",
                          {52, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter}),
                    32, 52),
             "newRecordBadge");
    auto& pop = b.AddComponent<AnimatedEntry>();
    pop.animateOnStart = true;
    pop.startScale = {0.0f, 0.0f, 1.0f};
    pop.effectTime = 0.4f;
    pop.scaleCurveEntry = AnimationCurve({{0, 0, 0, 2.5f}, {0.7f, 1.15f, 0, 0}, {1, 1, 0, 0}});
    pop.SetEnabled(false);
    b.SetActive(false);
    hud.hiscore = &b;

    built.retry =
        &LocalizedButton(p, "RetryButton", AlongTop(700, {600, 160}),
                         Face(ButtonColor::green, Icon::play, "Play again", 160, 64), "retryButton");
    built.share =
        &RoundButton(p, "ShareButton", Centred({220, -390}, {170, 170}), ButtonColor::orange, Icon::share);
    auto& share = built.share->gameObject().AddComponent<SocialSharePic>();
    share.hiScoreLocalizationId = "shareHiScoreMessage";
    share.normalMatchLocalizationId = "shareMatchMessage";
    // A message the language files lack is left out rather than sent as its key.
    share.lookUpText = [](const std::string& key) {
        std::optional<std::string> text;
        if (LocalizationManager::instance) text = LocalizationManager::instance->getText(key);
        return text.value_or(std::string());
    };
    built.sharePic = &share;
    hud.shareButton = &share;
}

/// The continue offer: never shown by the match, kept hidden with its countdown.
void BuildContinueOffer(GameObject& canvas, HUDManager& hud, Built& built) {
    hud.fadeBackgroundAd = &Backdrop(canvas, "FadeBackgroundAd", 0.6f);
    Image& panel = Picture(canvas, "RematchPanel", Centred({0, 0}, {820, 760}), PanelArt(820, 760), false);
    panel.raycastTarget = true;
    GameObject& p = panel.gameObject();
    // The question wraps onto two or three lines in every language.
    Localize(Fitted(Label(p, "RematchTitle", AlongTop(40, {720, 170}), "Watch an advert to keep climbing?",
                          {64, FontStyle::Bold, kRim, TextAnchor::MiddleCenter}),
                    36, 64),
             "continueQuestion");
    GameObject& bar = Element(p, "AdTimeBar", AlongTop(220, {680, 60}));
    Image& countdown = TimeBarInto(bar, 680, 60, false);
    countdown.fillAmount = 0.0f;
    built.yes = &LocalizedButton(p, "YesButton", AlongTop(330, {560, 150}),
                                 Face(ButtonColor::green, Icon::play, "Yes", 150, 58), "yesButton");
    built.no = &LocalizedButton(p, "NoButton", AlongTop(510, {560, 150}),
                                Face(ButtonColor::grey, Icon::close, "No", 150, 58), "noButton");
    built.yes->interactable = false;
    built.no->interactable = false;

    auto& entry = p.AddComponent<AnimatedEntry>();
    entry.startScale = {0.0f, 0.0f, 1.0f};
    entry.effectTime = 0.3f;
    entry.revertVarsWhenFinished = true;
    auto& offer = p.AddComponent<RematchPanel>();
    offer.adTimeBar = &countdown;
    offer.yes = built.yes;
    offer.no = built.no;
    p.SetActive(false);
    hud.rematchPanel = &p;
}

void BindButtons(const Built& built, const Ref<GameManager>& match) {
    // The pause button does what the back key does; both reach the match through its replay.
    Bind(*built.pause, match, [](GameManager& gm) { gm.PauseButton(); });
    Bind(*built.continueButton, match, [](GameManager& gm) { gm.ContinueButton(); });
    Bind(*built.home, match, [](GameManager& gm) { gm.LoadMainMenu(); });
    Bind(*built.album, match, [](GameManager& gm) { gm.LoadAlbumScene(); });
    Bind(*built.retry, match, [](GameManager& gm) { gm.ResetGame(); });
    Bind(*built.share, match, [share = built.sharePic](GameManager&) {
        if (share) share->ButtonShare();
    });
    // The tutorial has no continue offer.
    if (built.yes) Bind(*built.yes, match, [](GameManager& gm) { gm.rematch(); });
    if (built.no) Bind(*built.no, match, [](GameManager& gm) { gm.denyRematch(); });
}

}  // namespace

GameObject& BuildHud(Scene& scene, const Ref<GameManager>& match, MatchKind kind) {
    GameObject& canvas = RootCanvas(scene, "Canvas");
    auto& states = canvas.AddComponent<Animator>();
    // The menus move while the match is paused.
    states.unscaledTime = true;
    auto& hud = AddKind<HUDManager, TutorialHUDManager>(canvas, kind);
    hud.canvas = &canvas;

    auto motion = std::make_shared<PanelMotion>();
    Built built;
    BuildTopBar(canvas, hud, *motion, built);
    hud.milestone = &Banner(canvas, "Milestone", kMilestoneSize, "+5");
    hud.heightMark = &Banner(canvas, "HeightMark", kMilestoneSize, "25");
    hud.newRecordMilestone = &Banner(canvas, "NewRecord", kRecordSize, "New record!");
    // The HUD writes this banner's text itself, on one line; the key is named here like every label's.
    auto& recordText = hud.newRecordMilestone->FindChild("Label")->AddComponent<LocalizedText>();
    recordText.identificador = "newHiScoreText";
    recordText.register_ = false;
    hud.fadeBackground = &Backdrop(canvas, "FadeBackground", 0.55f);
    BuildStats(canvas, hud);
    BuildReadyCue(canvas, hud);
    BuildPausePanel(canvas, *motion, built);
    BuildGameOverPanel(canvas, hud, *motion, built);
    GameObject& row = BuildMenuRow(canvas, *motion, built);
    if (kind == MatchKind::Game) BuildContinueOffer(canvas, hud, built);
    // Once slid in, each menu and the row of buttons under it hold the focus ring; during play
    // nothing does, so the keys stay the game's moves.
    for (Button* first : {built.continueButton.get(), built.retry.get()}) {
        auto& focus = first->gameObject().parent()->AddComponent<FocusScope>();
        focus.modal = true;
        focus.firstSelected = first;
        focus.alsoInside.push_back(&row);
        // Both open while the player's fingers or keys are still playing the match.
        focus.settleSeconds = kPanelSettleSeconds;
    }
    if (built.no) {
        auto& offer = built.no->gameObject().parent()->AddComponent<FocusScope>();
        offer.modal = true;
        offer.firstSelected = built.no;
        offer.settleSeconds = kPanelSettleSeconds;
    }

    hud.pause = built.pause;
    hud.continueButton = built.continueButton;
    hud.home = built.home;
    hud.album = built.album;
    hud.retry = built.retry;
    hud.y = built.yes;
    hud.n = built.no;
    // Until the match pauses, the menus' buttons wait off the screen and do not answer.
    built.continueButton->interactable = false;
    built.home->interactable = false;
    built.album->interactable = false;

    // The picture is the match's screen with its score: the buttons around the score stay out of it.
    HideWhileSharing(*built.sharePic, {&built.retry->gameObject(), &built.share->gameObject(),
                                       &built.home->gameObject(), &built.album->gameObject(),
                                       &built.pause->gameObject()});
    built.sharePic->onShared = AnnounceShare;

    states.controller = CanvasStates(motion, &hud);
    BindButtons(built, match);
    return canvas;
}

}  // namespace tw::game_scene
