#include "scenes/GameScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/GameData.h"
#include "content/ThemeArt.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "frontend/SceneLoader.h"
#include "progression/MissionData.h"
#include "progression/MissionManager.h"
#include "progression/ReskinAnimator.h"
#include "progression/RosterLoader.h"
#include "run/BackgroundManager.h"
#include "run/CameraPlayer.h"
#include "run/GameManager.h"
#include "run/MatchReplay.h"
#include "run/HUDManager.h"
#include "run/InputManager.h"
#include "run/NeededMoveCue.h"
#include "run/LevelSkins.h"
#include "run/ParallaxEffect.h"
#include "run/PlayerController.h"
#include "run/StepManager.h"
#include "run/StepObjectsManager.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneKit.h"
#include "scenes/LoadingScene.h"
#include "tutorial/TutorialCameraPlayer.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialInputManager.h"
#include "tutorial/TutorialPlayerController.h"
#include "tutorial/TutorialStepManager.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

using namespace game_scene;
using namespace kit;
using SpritePtr = std::shared_ptr<const Sprite>;

/// The needed move's symbol at the end of a match: its disc, and its height over the step's surface
/// (over the figure's head).
constexpr Color kCueDisc = Color::Hex(0xE0385A);
constexpr float kCueHeight = 1.9f;

// ---------------------------------------------------------------------------------------------------
// Tuning of the player and the touch input.

/// Seconds of a walk or crouch arc (a jump takes 1.35 times as long, 0.081 s). A correct press that
/// comes while an arc runs is lost, so every arc lands before a quick finger's next press: at 60
/// frames a second a walk lands in 4 frames and a jump in 5, so presses 6 frames apart (ten a
/// second, more than the eight a quick player makes) all count. The figure is seen on its way for
/// those frames, with the hop animation after it, so it still reads as a step.
constexpr float kTravelTime = 0.06f;
/// The hop and squash of the figure at each move plays at this rate.
constexpr float kJumpAnimSpeed = 1.5f;
/// Longest swipe, in seconds: a flick takes a tenth to a quarter of a second; a slow drag is a tap.
constexpr float kSwipeMaxTime = 0.35f;
/// Touches are ignored while the top bar slides in.
constexpr float kInputDelay = 1.0f;
/// The character's frames are drawn this many times their unit size: a standing figure is about one
/// unit tall (some 60 pixels in a 540 x 960 window), big enough to tell who is climbing, at most 0.6
/// units to either side of its middle, clear of the next step 0.8 units to the right, and crouched
/// it stays under the obstacles' 0.86 units.
constexpr float kFigureScale = 1.6f;

// ---------------------------------------------------------------------------------------------------
// The background layers: the sky stays with the camera, the three ranges scroll slower than the
// track, the nearest fastest, all held to the bottom of the view.

struct LayerLook {
    BackgroundLayer layer;
    const char* name;
    float parallaxSpeed;
    /// Where the layer's bottom edge sits, in units from the bottom of the view.
    float bottomAboveView;
    int sortingOrder;
};
constexpr LayerLook kLayers[] = {
    {BackgroundLayer::Background3, "Background3", 0.9f, 2.5f, kOrderFarLayer},
    {BackgroundLayer::Background2, "Background2", 0.75f, 0.8f, kOrderMiddleLayer},
    {BackgroundLayer::Background1, "Background1", 0.55f, -1.8f, kOrderNearLayer},
};
/// Tiles per layer: an odd count, so that the tile right of the middle gives the tile width.
constexpr int kTilesPerLayer = 5;

/// Keeps its object on the camera's axis (the sky behind everything).
class StaysWithCamera : public Component {
public:
    void LateUpdate() override {
        // Looked up once, not by a walk of the scene every frame: the match keeps its one camera.
        if (!m_camera) m_camera = Camera::main();
        if (!m_camera) return;
        const Vector3 eye = m_camera->transform().position();
        transform().SetPosition({eye.x, eye.y, transform().position().z});
    }

private:
    Ref<Camera> m_camera;
};

Vector3 CameraStart() {
    // Already aimed at the step after the start step, so the match opens without a pan.
    return {kDistance + kCameraHorizontalOffset, kHeight + kCameraVerticalOffset, -10.0f};
}

void BuildCamera(Scene& scene, MatchKind kind) {
    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = CameraStart();
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = kViewHalfHeight;
    camera.backgroundColor = Color::Hex(0x2B2150);
    auto& follow = AddKind<CameraPlayer, TutorialCameraPlayer>(eye, kind);
    follow.speed = kCameraSpeed;
    follow.horizontalOffset = kCameraHorizontalOffset;
    follow.verticalOffset = kCameraVerticalOffset;
}

float LayerUnitsWide(BackgroundLayer layer) {
    return static_cast<float>(ThemeArt::LayerWidth(layer)) / kLayerPixelsPerUnit;
}

/// The "Background": the static layer and three parallax layers of tiles, each tile a group of one
/// sprite display; the match manager's theme dresses them when the scene starts.
void BuildBackground(Scene& scene) {
    GameObject& background = scene.Create("Background");

    GameObject& sky = background.CreateChild("StaticBackground");
    sky.transform().localPosition = {CameraStart().x, CameraStart().y, 0.0f};
    sky.AddComponent<StaysWithCamera>();
    // Scaled up just enough to cover the view of the widest phone shape as well.
    // A window may be resized to a wider shape later: cover up to the widest phone shape (3:4) from the start.
    const float viewWidth = 2.0f * kViewHalfHeight * std::max(Screen::aspect(), 0.75f);
    const float skyScale =
        std::max({1.0f, 1.02f * viewWidth / LayerUnitsWide(BackgroundLayer::StaticBackground),
                  1.02f * 2.0f * kViewHalfHeight * kLayerPixelsPerUnit /
                      ThemeArt::LayerHeight(BackgroundLayer::StaticBackground)});
    sky.transform().localScale = {skyScale, skyScale, 1.0f};
    sky.CreateChild("Sky").AddComponent<SpriteRenderer>().sortingOrder = kOrderSky;

    for (const LayerLook& look : kLayers) {
        GameObject& layer = background.CreateChild(look.name);
        const float tileWidth = LayerUnitsWide(look.layer);
        for (int i = 0; i < kTilesPerLayer; ++i) {
            GameObject& tile = layer.CreateChild("Tile" + std::to_string(i + 1));
            tile.transform().localPosition = {(i - kTilesPerLayer / 2) * tileWidth, 0.0f, 0.0f};
            GameObject& display = tile.CreateChild("Display");
            // The layer follows the camera's height; the display holds it to the view's bottom.
            display.transform().localPosition = {0.0f, look.bottomAboveView - kViewHalfHeight, 0.0f};
            display.AddComponent<SpriteRenderer>().sortingOrder = look.sortingOrder;
        }
        layer.AddComponent<ParallaxEffect>().parallaxSpeed = look.parallaxSpeed;
    }
    background.AddComponent<BackgroundManager>();
}

// ---------------------------------------------------------------------------------------------------
// The player figure.

/// The base frames "Player_0" .. "Player_6" the figure's animation shows (the roster registers their
/// folder; a scene opened on its own registers it here).
std::array<SpritePtr, 7> BaseFrames() {
    if (!Resources::HasFolder(kPlayerFramesFolder)) {
        if (auto roster = GameData::LoadCharacters(AssetPath("data/characters.json")))
            RegisterCharacterFolders(*roster.value);
        else
            Log::Error("Game: no character frames (" + roster.error + ")");
    }
    std::array<SpritePtr, 7> frames;
    for (std::size_t k = 0; k < frames.size(); ++k)
        frames[k] =
            Resources::Load(kPlayerFramesFolder, std::string(kPlayerFramesFolder) + "_" + std::to_string(k));
    return frames;
}

/// The states of the Skin object for each "Estado": standing with a breath, striding into the air,
/// crouched, dead, and moving crouched. The character's own frames replace these by frame key.
std::shared_ptr<AnimatorController> SkinStates(const std::array<SpritePtr, 7>& frames) {
    auto controller = std::make_shared<AnimatorController>();
    auto show = [frames](Animator& animator, std::size_t frame) {
        if (auto* display = animator.GetComponent<SpriteRenderer>()) display->sprite = frames[frame];
    };
    struct Pose {
        int estado;
        const char* name;
        float seconds;
        bool loop;
        StateDriver driver;
    };
    const Pose poses[] = {
        // Stands most of the time, breathes and blinks for the last part of the loop.
        {PlayerController::kEstadoWalkLanded, "Idle", 1.8f, true,
         [show](Animator& a, float t) { show(a, t < 0.85f ? 0 : 1); }},
        // Pushes off, then flies: the stride shows for the first frames of the arc.
        {PlayerController::kEstadoMoving, "Move", 0.2f, false,
         [show](Animator& a, float t) { show(a, t < 0.3f ? 2 : 3); }},
        {PlayerController::kEstadoCrouchLanded, "Crouch", 0.0f, false,
         [show](Animator& a, float) { show(a, 4); }},
        {PlayerController::kEstadoDead, "Dead", 0.0f, false, [show](Animator& a, float) { show(a, 6); }},
        {PlayerController::kEstadoCrouchMoving, "CrouchMove", 0.0f, false,
         [show](Animator& a, float) { show(a, 5); }},
    };
    for (const Pose& pose : poses) {
        controller->AddState(pose.name, pose.seconds, pose.loop).Drive(pose.driver);
        controller->AddAnyStateTransition(pose.name).WhenInt("Estado", AnimatorCondition::Kind::IntEquals,
                                                             pose.estado);
    }
    return controller;
}

/// The player object's own states: at rest, and the hop with a stretch and squash at every move.
std::shared_ptr<AnimatorController> HopStates() {
    auto controller = std::make_shared<AnimatorController>();
    auto skinOf = [](Animator& a) -> Transform* {
        return a.gameObject().childCount() > 0 ? &a.gameObject().GetChild(0).transform() : nullptr;
    };
    controller->AddState("Rest").OnEnter([skinOf](Animator& a) {
        if (Transform* skin = skinOf(a)) {
            skin->localPosition = Vector3::zero();
            skin->localScale = {kFigureScale, kFigureScale, 1.0f};
        }
    });
    controller->AddState("Hop", 0.3f).Drive([skinOf](Animator& a, float t) {
        Transform* skin = skinOf(a);
        if (!skin) return;
        constexpr float kPi = std::numbers::pi_v<float>;
        // Stretched on the way up, squashed on the way down, back to rest at the end.
        const float stretch = 0.1f * std::sin(2.0f * kPi * t);
        skin->localScale = {kFigureScale * (1.0f - 0.6f * stretch), kFigureScale * (1.0f + stretch), 1.0f};
        skin->localPosition = {0.0f, kFigureScale * 0.08f * std::sin(kPi * t), 0.0f};
    });
    controller->AddTransition("Hop", "Rest").OnComplete();
    controller->AddAnyStateTransition("Hop").OnTrigger("jump").AllowSelf();
    return controller;
}

Ref<PlayerController> BuildPlayer(Scene& scene, MatchKind kind) {
    GameObject& player = scene.Create("Player");
    player.SetTag("Player");
    player.transform().localPosition = {kStepCenterDistance, 0.0f, 0.0f};  // on the start step

    // First child: the character's picture.
    GameObject& skin = player.CreateChild("Skin");
    skin.transform().localScale = {kFigureScale, kFigureScale, 1.0f};
    const std::array<SpritePtr, 7> frames = BaseFrames();
    auto& display = skin.AddComponent<SpriteRenderer>();
    display.sprite = frames[0];
    display.sortingOrder = kOrderPlayer;
    skin.AddComponent<Animator>().controller = SkinStates(frames);
    skin.AddComponent<ReskinAnimator>();

    // Static and weightless until a death hands the body to physics.
    auto& body = player.AddComponent<Rigidbody2D>();
    body.bodyType = BodyType::Static;
    body.gravityScale = 0.0f;
    // Narrow and short enough to stand under an obstacle and to drop into a hole without catching
    // the edge of the step beyond it.
    auto& box = player.AddComponent<BoxCollider2D>();
    box.size = {0.4f, 0.6f};
    box.offset = {0.0f, 0.3f};
    player.AddComponent<Animator>().controller = HopStates();

    auto& controller = AddKind<PlayerController, TutorialPlayerController>(player, kind);
    controller.travelTime = kTravelTime;
    controller.jumpAnimSpeed = kJumpAnimSpeed;
    controller.stepCenterDistance = kStepCenterDistance;
    controller.Skin = &skin;
    return &controller;
}

/// The daily missions the end of the match counts toward. Filled while switched off, so that it wakes
/// with its templates (the roster it draws character missions from is a long-lived object already).
Ref<MissionManager> BuildMissions(Scene& scene) {
    GameObject& object = scene.Create("MissionManager");
    object.SetActive(false);
    auto& missions = object.AddComponent<MissionManager>();
    // A refused file has been logged; the match is still played, it only counts toward no mission.
    if (auto templates = MissionData::LoadMissions()) missions.missions = std::move(*templates.value);
    object.SetActive(true);
    return &missions;
}

/// The symbol of the move the step ahead needed, shown there when the match ends: a white arrow on a
/// red disc, over the figure.
NeededMoveCue& BuildNeededMoveCue(Scene& scene) {
    GameObject& cue = scene.Create("NeededMoveCue");
    GameObject& symbol = cue.CreateChild("Symbol");
    constexpr int kDisc = 160;
    constexpr float kUnits = 1.1f;
    WorldSprite(symbol, "Disc", WellArt(kDisc, kDisc, kDisc * 0.5f, kCueDisc, Color::white(), "neededMoveDisc"),
                {0.5f, 0.5f}, PixelsPerUnitFor(kDisc, kUnits), {0, 0, 0}, kOrderPlayer + 2);
    const int glyph = UiArt::kIconSize;
    WorldSprite(symbol, "Arrow", Art().IconGlyph(Icon::arrowRight), {0.5f, 0.5f},
                PixelsPerUnitFor(glyph, kUnits * 0.6f), {0, 0, 0}, kOrderPlayer + 3);
    auto& shown = cue.AddComponent<NeededMoveCue>();
    shown.symbol = &symbol;
    shown.offset = {0.0f, kCueHeight, 0.0f};
    return shown;
}

}  // namespace

MatchWorld game_scene::BuildMatchWorld(Scene& scene, MatchKind kind) {
    // The labels of the scene being left go with it; this scene's own register when they start.
    if (LocalizationManager::instance) LocalizationManager::instance->clearTextObjects();

    std::string error;
    std::vector<LevelSkin> skins = LoadLevelSkins(&error);
    if (skins.empty()) Log::Error("Game: no level themes (" + error + "); the match is not themed");

    // The replay boundary before everything: it puts the game clock where the match starts.
    if (kind == MatchKind::Game) scene.Create("MatchReplay").AddComponent<MatchReplay>();

    // The match manager first: its Start loads the stored record before the generator lays the
    // opening, which places the flag and the sack by the record.
    GameObject& manager = scene.Create("GameManager");
    auto& match = AddKind<GameManager, TutorialGameManager>(manager, kind);
    match.LevelSkins = std::move(skins);
    match.mm = BuildMissions(scene);
    match.rush = RushRules();

    SetUpTrack(AddKind<StepManager, TutorialStepManager>(scene.Create("StepManager"), kind), kind);
    scene.Create("StepObjectsManager").AddComponent<StepObjectsManager>();
    BuildCamera(scene, kind);
    BuildBackground(scene);
    match.playerController = BuildPlayer(scene, kind);
    match.neededMoveCue = &BuildNeededMoveCue(scene);

    // A press on one of its buttons is the button's: the touch reader below leaves that finger alone.
    GameObject& canvas = BuildHud(scene, &match, kind);

    auto& input = AddKind<InputManager, TutorialInputManager>(scene.Create("InputManager"), kind);
    input.maxTime = kSwipeMaxTime;
    input.animTime = kInputDelay;
    const Ref<Button>& pause = canvas.GetComponent<HUDManager>()->pause;
    return {&match, &canvas, pause ? &pause->gameObject() : nullptr};
}

void BuildGameScene(Scene& scene) {
    BuildMatchWorld(scene, MatchKind::Game);

    // The sticker curtain, over everything: a match entered through the loader opens behind it.
    BuildSceneTransition(scene, SceneLoader::instance && SceneLoader::instance->IsLoadingScene());
}

}  // namespace tw
