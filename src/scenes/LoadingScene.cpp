// The "Loading" scene and the sticker curtain every scene carries: the long-lived objects, the scene
// loader with its loading overlay, the start-up screen (the game's name, a sticker bouncing from face to
// face, a spinner and the loading text) and the curtain's state machine, whose states really move the
// sticker wall over the screen and off it again.

#include "scenes/LoadingScene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/Painter.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "frontend/CanvasMatchAspect.h"
#include "frontend/InfiniteRotation.h"
#include "frontend/ReduceMotion.h"
#include "frontend/SceneLoader.h"
#include "frontend/SceneTransition.h"
#include "progression/Characters.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneKit.h"
#include "words/LocalizationManager.h"
#include "words/LocalizedText.h"

namespace tw {
namespace {

using namespace kit;

constexpr Color kInk = Color::Hex(0x3A3355);
constexpr Color kSkyTop = Color::Hex(0x6C4BD8);
constexpr Color kSkyBottom = Color::Hex(0xFF8FB1);
constexpr Color kWallTop = Color::Hex(0xFFD54A);
constexpr Color kWallBottom = Color::Hex(0xFF7A59);
constexpr Color kGold = Color::Hex(0xFFD54A);

/// Above every scene's own interface; the loading overlay sits above the curtain.
constexpr int kCurtainOrder = 900;
constexpr int kOverlayOrder = 1000;

/// Real-time seconds the curtain holds once the next scene is ready: the scenes build within a frame or
/// two, so the wall only rests long enough to read as a wall, and a page change stays under a second.
constexpr float kCurtainHold = 0.1f;

// The sticker wall: rows of stickers over the whole canvas, each row shifted by half a sticker, a
// little more than the loader ever draws so that the odd rows reach both edges.
constexpr int kWallRows = 8;
constexpr int kWallColumns = 6;
constexpr int kWallStickers = kWallRows * kWallColumns;
static_assert(kWallStickers >= SceneLoader::kDefaultStickers, "the wall needs a sticker per character drawn");
constexpr float kStickerSide = 300.0f;
/// Far enough above or below any phone shape's canvas for a sticker to be out of sight.
constexpr float kOffScreen = 2600.0f;

constexpr float kCoverSeconds = 0.3f;
constexpr float kLoaderCoverSeconds = 0.8f;
constexpr float kOpenSeconds = 0.35f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

/// A fixed scatter in [0, 1) per sticker, so that every wall is laid out alike without using the
/// game's random generator.
float Scatter(std::uint32_t k, std::uint32_t salt) {
    std::uint32_t h = k * 747796405u + salt * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000u) / 10000.0f;
}

// ---------------------------------------------------------------------------------------------------
// The curtain's motion.

/// How the stickers travel: dropping onto the wall from above, popping up in place (over the loading
/// screen), or falling away below when a new scene is uncovered.
enum class Way { drop, pop, clear };

struct CurtainMotion {
    Ref<Image> plate;
    std::vector<Ref<RectTransform>> stickers;
    std::vector<Ref<Image>> faces;  ///< each sticker's image, faded in place under reduced motion
    std::vector<float> tilt;   ///< degrees each sticker rests at
    std::vector<float> delay;  ///< 0..1: when in the move each sticker sets off
    /// How much of the screen is covered, 0 to 1, and where the current state began.
    float coverage = 0.0f;
    float from = 0.0f;

    void Pose(float c, Way way) {
        coverage = Clamp01(c);
        // Read at every pose, so a curtain already up follows a change of the setting.
        const bool fade = ReduceMotion::On();
        if (plate) {
            const float alpha = way == Way::clear ? EaseOut(coverage) : Clamp01(coverage * 1.6f);
            plate->color = Color(1.0f, 1.0f, 1.0f, alpha);
        }
        for (std::size_t k = 0; k < stickers.size(); ++k) {
            RectTransform* rt = stickers[k].get();
            if (!rt) continue;
            // Each sticker takes 55% of the move, starting at its own moment.
            const float p = Clamp01((coverage - delay[k] * 0.45f) / 0.55f);
            if (Image* face = k < faces.size() ? faces[k].get() : nullptr)
                face->color = Color(1.0f, 1.0f, 1.0f, fade ? p : 1.0f);
            Transform& t = rt->transform();
            float y = 0.0f, scale = 1.0f, angle = tilt[k];
            // A fading wall keeps every sticker at rest, only its alpha moving.
            if (!fade) switch (way) {
                case Way::drop:
                    y = (1.0f - EaseOutBack(p)) * kOffScreen;
                    angle += (1.0f - p) * 35.0f;
                    break;
                case Way::pop:
                    scale = EaseOutBack(p);
                    angle += (1.0f - p) * -25.0f;
                    break;
                case Way::clear:
                    y = -EaseIn(1.0f - p) * kOffScreen;
                    angle += (1.0f - p) * -30.0f;
                    break;
            }
            rt->SetAnchoredPosition({0.0f, y});
            t.localScale = {scale, scale, 1.0f};
            t.localEulerAngles = {0.0f, 0.0f, angle};
        }
    }
};

void ReportCovered(Animator& animator) {
    if (auto* curtain = animator.GetComponent<SceneTransition>()) curtain->SendFadeInEnded();
}

/// A move of the wall from the coverage it has to `target`, reporting "covered" at its end when it
/// covers the screen.
AnimatorState& AddMove(AnimatorController& controller, const std::string& name, float seconds, float target,
                       Way way, const std::shared_ptr<CurtainMotion>& motion) {
    AnimatorState& state = controller.AddState(name, seconds);
    state.OnEnter([motion, way](Animator&) {
        motion->from = motion->coverage;
        // Uncovering always starts from a full wall: the scene opens behind it.
        if (way == Way::clear) motion->from = 1.0f;
    });
    state.Drive([motion, way, target](Animator&, float t) {
        const float c = motion->from + (target - motion->from) * t;
        motion->Pose(c, way);
    });
    if (target >= 1.0f) state.Event(1.0f, "ScreenCovered", ReportCovered);
    return state;
}

std::shared_ptr<AnimatorController> CurtainStates(const std::shared_ptr<CurtainMotion>& motion,
                                                  bool opensCovered) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState& hidden = controller->AddState("Hidden");
    hidden.OnEnter([motion](Animator&) { motion->Pose(0.0f, Way::clear); });
    AnimatorState& covered = controller->AddState("Covered");
    covered.OnEnter([motion](Animator&) { motion->Pose(1.0f, Way::drop); });

    AddMove(*controller, "Opening", kOpenSeconds, 0.0f, Way::clear, motion);
    AddMove(*controller, "Covering", kCoverSeconds, 1.0f, Way::drop, motion);
    AddMove(*controller, "LoaderCovering", kLoaderCoverSeconds, 1.0f, Way::pop, motion);

    controller->AddTransition("Opening", "Hidden").OnComplete();
    controller->AddTransition("Covering", "Covered").OnComplete();
    controller->AddTransition("LoaderCovering", "Covered").OnComplete();
    // The first change of the run pops the stickers up over the loading screen.
    controller->AddTransition("Hidden", "LoaderCovering").WhenBool("Loader", true);
    // Covering again restarts from wherever the wall is, so a second request still reports.
    controller->AddAnyStateTransition("Covering").OnTrigger("FadeIn").AllowSelf();
    controller->AddAnyStateTransition("Hidden").OnTrigger("Idle");
    controller->SetDefaultState(opensCovered ? "Opening" : "Hidden");
    return controller;
}

ArtCache::Picture WallArt() {
    return Art().Get("ui/curtainWall", [] {
        constexpr int kWidth = 270, kHeight = 480;
        Painter painter(kWidth, kHeight);
        const Sdf all = Sdf::RoundRect({0, 0, float(kWidth), float(kHeight)}, 0.0f);
        painter.Fill(all, Paint::Vertical(0.0f, float(kHeight), kWallTop, kWallBottom));
        // Soft confetti dots, so the gaps between stickers are not flat.
        for (std::uint32_t i = 0; i < 40; ++i) {
            const Vector2 at{Scatter(i, 1) * kWidth, Scatter(i, 2) * kHeight};
            painter.FillSoft(Sdf::Circle(at, 3.0f + Scatter(i, 3) * 6.0f), Color(1, 1, 1, 1), 2.0f, 0.35f);
        }
        return painter.ToBitmap("curtainWall");
    });
}

// ---------------------------------------------------------------------------------------------------
// Scene-side helpers.

/// Fills a label once the language files are in, and again each time its object is shown: the start-up
/// screen appears before the languages are loaded.
class RelabelWhenReady : public Component {
public:
    Ref<LocalizedText> label;

    void OnEnable() override { m_done = false; }
    void Update() override {
        if (m_done || !label || !LocalizationManager::instance || !LocalizationManager::instance->getReady())
            return;
        label->setText();
        m_done = true;
    }

private:
    bool m_done = false;
};

/// On the loader's overlay: while it shows its spinner and text, the loading screen's own pair steps
/// aside, so that one "Loading..." is on screen at any time.
class ScreenFooterMakesWay : public Component {
public:
    Ref<GameObject> footer;

    void OnEnable() override {
        if (footer) footer->SetActive(false);
    }
    void OnDisable() override {
        if (footer) footer->SetActive(true);
    }
};

/// A sticker hopping on the loading screen, wearing another character's face at every landing.
class StickerBounce : public Component {
public:
    Ref<Image> sticker;
    Ref<RectTransform> shadow;
    float height = 220.0f;
    float period = 0.9f;

    void Update() override {
        if (!sticker) return;
        const float phase = Time::unscaledTime() / period;
        const int hop = static_cast<int>(std::floor(phase));
        const float s = phase - static_cast<float>(hop);
        const float lift = 4.0f * s * (1.0f - s);  // a parabola per hop
        // Squashed for a moment at each landing.
        const float squash = lift < 0.12f ? 1.0f - (0.12f - lift) * 1.5f : 1.0f;
        RectTransform& rt = sticker->rectTransform();
        rt.SetAnchoredPosition({0.0f, lift * height});
        rt.transform().localScale = {2.0f - squash, squash, 1.0f};
        if (shadow) {
            const float size = 1.0f - 0.45f * lift;
            shadow->transform().localScale = {size, size, 1.0f};
        }
        if (hop != m_hop) {
            m_hop = hop;
            NextFace();
        }
    }

private:
    void NextFace() {
        const Characters* roster = Characters::instance.get();
        if (!roster || roster->CharactersArray.empty()) return;
        const std::size_t n = roster->CharactersArray.size();
        // A walk through the roster by a stride that shares no factor with its usual size.
        for (std::size_t tries = 0; tries < n; ++tries) {
            m_face = (m_face + 11) % n;
            const Skin& skin = roster->CharactersArray[m_face];
            if (skin.shape == Shape::special || !skin.mainSprite) continue;
            sticker->sprite = skin.mainSprite;
            sticker->SetEnabled(true);
            return;
        }
    }

    int m_hop = -1;
    std::size_t m_face = 0;
};

ArtCache::Picture SkyArt() {
    return Art().Get("ui/loadingSky", [] {
        constexpr int kWidth = 270, kHeight = 480;
        Painter painter(kWidth, kHeight);
        painter.Fill(Sdf::RoundRect({0, 0, float(kWidth), float(kHeight)}, 0.0f),
                     Paint::Vertical(0.0f, float(kHeight), kSkyTop, kSkyBottom));
        for (std::uint32_t i = 0; i < 24; ++i) {
            const Vector2 at{Scatter(i, 7) * kWidth, Scatter(i, 8) * kHeight * 0.7f};
            painter.FillSoft(Sdf::Circle(at, 1.0f + Scatter(i, 9) * 2.0f), Color(1, 1, 1, 1), 1.5f, 0.7f);
        }
        return painter.ToBitmap("loadingSky");
    });
}

ArtCache::Picture SpinnerArt(int side) {
    return Art().Get("ui/spinner/" + std::to_string(side), [side] {
        Painter painter(side, side);
        const float r = side * 0.36f;
        const Vector2 c{side * 0.5f, side * 0.5f};
        painter.Fill(Sdf::Arc(c, r, 0.0f, 360.0f, side * 0.1f), Color(1, 1, 1, 0.25f));
        painter.Fill(Sdf::Arc(c, r, 0.0f, 110.0f, side * 0.1f), Color::white());
        return painter.ToBitmap("spinner");
    });
}

ArtCache::Picture ShadowArt() {
    return Art().Get("ui/stickerShadow", [] {
        Painter painter(128, 40);
        painter.FillSoft(Sdf::Ellipse({64, 20}, {52, 12}), Color(0.1f, 0.05f, 0.2f, 1.0f), 8.0f, 0.45f);
        return painter.ToBitmap("stickerShadow");
    });
}

/// A ring turning on screen, `side` units across.
void Spinner(GameObject& parent, const Place& place, int side) {
    Image& ring = Picture(parent, "Spinner", place, SpinnerArt(side));
    ring.gameObject().AddComponent<InfiniteRotation>().rotationSpeed = 6.0f;
}

LocalizedText& LoadingLabel(GameObject& parent, const Place& place, int size) {
    Text& text = Label(parent, "LoadingText", place, "Loading...",
                       {size, FontStyle::Bold, Color::white(), TextAnchor::MiddleLeft});
    auto& localized = text.gameObject().AddComponent<LocalizedText>();
    localized.identificador = "loadingText";
    text.gameObject().AddComponent<RelabelWhenReady>().label = &localized;
    return localized;
}

/// A root canvas made under `parent` (the long-lived loader), scaled like every scene's canvas.
GameObject& ChildCanvas(GameObject& parent, const std::string& name, int order) {
    GameObject& canvas = parent.CreateChild(name);
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>().sortingOrder = order;
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080.0f, 1920.0f};
    canvas.AddComponent<CanvasMatchAspect>().canvasScaler = &scaler;
    return canvas;
}

/// The overlay of every change: a small pill with the spinner and the loading text, bottom centre.
GameObject& BuildLoadingOverlay(GameObject& loader) {
    GameObject& canvas = ChildCanvas(loader, "LoadingCanvas", kOverlayOrder);
    Image& pill = Picture(canvas, "LoadingPill", AlongBottom(90, {520, 120}),
                          PillArt(520, 120, Color(0.16f, 0.1f, 0.36f, 0.72f), "loadingPill"), false);
    Spinner(pill.gameObject(), FromTopLeft(24, 16, {88, 88}), 88);
    LoadingLabel(pill.gameObject(), FromTopLeft(130, 10, {370, 100}), 52);
    canvas.SetActive(false);
    return canvas;
}

/// Builds the start-up screen; returns its spinner and text.
GameObject& BuildLoadingScreen(Scene& scene) {
    GameObject& canvas = RootCanvas(scene, "LoadingScreen");
    Picture(canvas, "Sky", Filling(), SkyArt(), false);

    // The name with a drop of ink under it, sized to fit the narrowest canvas on one line.
    const TextLook name{140, FontStyle::Bold, kInk, TextAnchor::MiddleCenter};
    Label(canvas, "GameNameShadow", Centred({8, 500}, {1000, 220}), "Tarnwhistle", name);
    Label(canvas, "GameName", Centred({0, 512}, {1000, 220}), "Tarnwhistle",
          {name.size, name.style, Color::white(), name.alignment});
    Image& underline = Picture(canvas, "Underline", Centred({0, 390}, {420, 26}),
                               PillArt(420, 26, kGold, "titleUnderline"), false);
    underline.raycastTarget = false;

    GameObject& stage = Element(canvas, "Stage", Centred({0, -80}, {420, 600}));
    Image& shadow = Picture(stage, "Shadow", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 30}, {300, 90}}, ShadowArt(),
                            false);
    Image& sticker = Element(stage, "Sticker", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {320, 320}})
                         .AddComponent<Image>();
    sticker.preserveAspect = true;
    sticker.raycastTarget = false;
    sticker.SetEnabled(false);  // until the roster lends it a face
    auto& bounce = stage.AddComponent<StickerBounce>();
    bounce.sticker = &sticker;
    bounce.shadow = &shadow.rectTransform();

    GameObject& footer = Element(canvas, "Loading", AlongBottom(300, {560, 120}));
    Spinner(footer, FromTopLeft(20, 14, {92, 92}), 92);
    LoadingLabel(footer, FromTopLeft(130, 10, {420, 100}), 60);
    return footer;
}

}  // namespace

GameObject& BuildSceneTransition(Scene& scene, bool opensCovered) {
    GameObject& canvas = RootCanvas(scene, "TransitionCanvas");
    canvas.GetComponent<Canvas>()->sortingOrder = kCurtainOrder;

    GameObject& curtain = Element(canvas, "SceneTransition", Filling());
    Image& plate = curtain.AddComponent<Image>();
    plate.sprite = SpriteOf(WallArt());
    plate.raycastTarget = false;

    auto motion = std::make_shared<CurtainMotion>();
    motion->plate = &plate;
    for (int k = 0; k < kWallStickers; ++k) {
        const int row = k / kWallColumns, column = k % kWallColumns;
        const float shift = row % 2 == 1 ? 0.5f : 0.0f;
        const auto uk = static_cast<std::uint32_t>(k);
        const Vector2 anchor{(static_cast<float>(column) + 0.25f + shift + Scatter(uk, 4) * 0.3f) / kWallColumns,
                             (static_cast<float>(row) + 0.3f + Scatter(uk, 5) * 0.4f) / kWallRows};
        GameObject& piece = Element(curtain, "Sticker" + std::to_string(k),
                                    {anchor, anchor, {0.5f, 0.5f}, {0, 0}, {kStickerSide, kStickerSide}});
        Image& image = piece.AddComponent<Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        image.SetEnabled(false);  // bare until the loader dresses the wall
        motion->stickers.emplace_back(&RectTransform::Of(piece));
        motion->faces.emplace_back(&image);
        motion->tilt.push_back((Scatter(uk, 6) - 0.5f) * 28.0f);
        // Bottom rows first, so the wall piles up from the floor.
        motion->delay.push_back(0.8f * static_cast<float>(row) / kWallRows + 0.2f * Scatter(uk, 7));
    }
    // The last child: the panel that keeps touches off the scene while the curtain is up.
    Image& shield = Picture(curtain, "Panel", Filling(), SolidArt(Color::white(), "white"), false);
    shield.color = Color::clear();
    shield.raycastTarget = true;
    shield.gameObject().SetActive(false);

    motion->Pose(opensCovered ? 1.0f : 0.0f, opensCovered ? Way::drop : Way::clear);
    auto& states = curtain.AddComponent<Animator>();
    states.unscaledTime = true;  // a paused match still gets its curtain
    states.controller = CurtainStates(motion, opensCovered);
    auto& transition = curtain.AddComponent<SceneTransition>();
    transition.panel = &shield.gameObject();
    return curtain;
}

void BuildLoadingScene(Scene& scene) {
    BuildPersistentObjects(scene, false);

    GameObject& root = scene.Create("SceneLoader");
    auto& loader = root.AddComponent<SceneLoader>();
    loader.animDuration = kCurtainHold;
    loader.numStickersInSceneTransition = SceneLoader::kDefaultStickers;
    loader.LoadingCanvas = &BuildLoadingOverlay(root);

    GameObject& footer = BuildLoadingScreen(scene);
    loader.LoadingCanvas->AddComponent<ScreenFooterMakesWay>().footer = &footer;
    BuildSceneTransition(scene, false);
}

}  // namespace tw
