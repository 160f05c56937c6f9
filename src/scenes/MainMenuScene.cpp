// The "MainMenu" scene: the menu background far from any match's view, the interface canvas with its
// five pages and modal panels, the "Canvas" state machine whose states move the pages, the menu's
// missions and statistics, and the curtain every scene carries.

#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/Painter.h"
#include "content/PickupArt.h"
#include "content/ThemeArt.h"
#include "engine/FocusScope.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "frontend/HomeSetAnimCompleted.h"
#include "frontend/HomeTransition.h"
#include "frontend/MenuManager.h"
#include "frontend/SceneLoader.h"
#include "progression/MissionData.h"
#include "progression/MissionManager.h"
#include "run/BackgroundBackgroundManager.h"
#include "run/LevelSkins.h"
#include "save/ProgressManager.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuBuilders.h"
#include "services/BoardQuestionPrompt.h"

namespace tw {
namespace main_menu {

using namespace kit;

// ---------------------------------------------------------------------------------------------------
// Shared pieces.

void CoinBalance::LateUpdate() {
    const int coins = ProgressManager::Instance().progress.Coins;
    // The text is rebuilt only when the balance differs from the one shown. Without a label the
    // method leaves before m_shown changes, so the amount is still written once a label is there.
    if (coins == m_shown || !label) return;
    m_shown = coins;
    label->text = std::to_string(coins);
}

Button& MenuButton(GameObject& parent, const std::string& name, const Place& place, ButtonColor color, Icon icon,
                   const std::string& key, const std::string& english, int captionSize) {
    ButtonFace face{color, icon, english, captionSize};
    const float h = place.size.y;
    face.iconSize = std::min(80.0f, h * 0.42f);
    face.iconInset = {30.0f, (0.93f * h - 8.0f) * 0.5f - face.iconSize * 0.5f};
    Button& button = CaptionButton(parent, name, place, face);
    Fitted(CaptionOf(button), 24, captionSize);
    if (!key.empty()) Localize(CaptionOf(button), key);
    return button;
}

// Actions are appended, so binding a button twice runs both actions in the order they were added.
void Bind(Button& button, std::function<void()> action) { button.onClick.push_back(std::move(action)); }

// This fits menu methods without arguments. A button that must pass a value, such as a language
// index, binds its own lambda instead. The sound comes before the action, and neither runs if the
// menu is gone.
std::function<void()> WithSound(MenuManager& menu, void (MenuManager::*action)()) {
    const Ref<MenuManager> m = &menu;
    return [m, action] {
        if (!m) return;
        m->buttonSound();
        (m.get()->*action)();
    };
}

GameObject& Page(GameObject& canvas, const std::string& name) {
    return Element(canvas, name, Filling());
}

void PageTitle(GameObject& page, const std::string& key, const std::string& english, int width) {
    Image& ribbon = Picture(page, "Title", AlongTop(60, {float(width), 170}),
                            Art().Get("ui/banner/" + SizeKey(width, 170), [width] { return UiArt::Banner(width, 170); }),
                            false);
    // Inside the ribbon's folded ends, so a long title shrinks instead of running over them, and raised
    // to the middle of its face, which fills the upper two thirds of the art.
    const Place band{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {-2 * 110.0f, -2 * 28.0f}};
    Text& label = Label(ribbon.gameObject(), "TitleText", band, english,
                        {76, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Fitted(label, 40, 76);
    Localize(label, key);
}

GameObject& CoinPlate(GameObject& parent, const Place& place) {
    const int w = static_cast<int>(place.size.x), h = static_cast<int>(place.size.y);
    Image& plate = Picture(parent, "CoinPlate", place,
                           WellArt(w, h, h * 0.5f, kPlate, Color(1, 1, 1, 0.25f), "coinPlate"), false);
    GameObject& p = plate.gameObject();
    // The icon is centred by height: on a 100 tall plate it starts 11 from the top.
    Picture(p, "CoinIcon", FromTopLeft(14, (h - 78) * 0.5f, {78, 78}), Art().PickupPicture(Pickup::Coin));
    // The number begins 8 units after the icon's right edge at 92. Its width of w - 124 ends it 24
    // units short of the plate's right edge.
    Text& coins = Label(p, "Coins", FromTopLeft(100, 0, {w - 124.0f, float(h)}), "0",
                        {58, FontStyle::Bold, Color::white(), TextAnchor::MiddleRight});
    // The plate carries its own updater, so callers only place it and need not refresh the amount.
    p.AddComponent<CoinBalance>().label = &coins;
    return p;
}

Button& BackButton(GameObject& page, const std::string& name) {
    return RoundButton(page, name, FromTopLeft(40, 70, {150, 150}), ButtonColor::blue, Icon::arrowLeft);
}

GameObject& Card(GameObject& page, const std::string& name, float width, float height, float y) {
    Image& card = Picture(page, name, Centred({0, y}, {width, height}),
                          PanelArt(static_cast<int>(width), static_cast<int>(height)), false);
    return card.gameObject();
}

// The picture is cached by index and size. Any index without a case of its own falls to the last
// one, so an unknown value still gives a flag.
ArtCache::Picture FlagArt(int index, int width, int height) {
    return Art().Get("ui/flag/" + std::to_string(index) + "/" + SizeKey(width, height), [=] {
        Painter p(width, height);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // The shape stops one pixel short of the bitmap's edges, leaving room for the outline
        // drawn at the end.
        const Sdf outline = Sdf::RoundRect({1, 1, w - 2, h - 2}, h * 0.12f);
        // Each band is cut to the outline, which keeps the corners round even though the bands are
        // plain rectangles.
        auto band = [&](RectF r, Color c) { p.Fill(Sdf::Intersect(outline, Sdf::RoundRect(r, 0)), c); };
        const Color white = Color::white();
        switch (index) {
            case 0: {  // English: the crosses of the union flag, simplified
                const Color blue = Color::Hex(0x1F3C88), red = Color::Hex(0xC8102E);
                band({0, 0, w, h}, blue);
                // The stripe widths follow from t, which is 12.8 on a 64 tall flag. Later fills
                // cover earlier ones, so the diagonals must come before the upright cross, and
                // white before red in each.
                const float t = h * 0.2f;
                p.Fill(Sdf::Intersect(outline, Sdf::Capsule({0, 0}, {w, h}, t * 0.5f)), white);
                p.Fill(Sdf::Intersect(outline, Sdf::Capsule({0, h}, {w, 0}, t * 0.5f)), white);
                p.Fill(Sdf::Intersect(outline, Sdf::Capsule({0, 0}, {w, h}, t * 0.2f)), red);
                p.Fill(Sdf::Intersect(outline, Sdf::Capsule({0, h}, {w, 0}, t * 0.2f)), red);
                // The white arm is 1.6 t wide and starts 0.8 t before the middle. The red one is t
                // wide, so a white rim of 0.3 t shows on both sides.
                band({0, h * 0.5f - t * 0.8f, w, t * 1.6f}, white);
                band({w * 0.5f - t * 0.8f, 0, t * 1.6f, h}, white);
                band({0, h * 0.5f - t * 0.5f, w, t}, red);
                band({w * 0.5f - t * 0.5f, 0, t, h}, red);
                break;
            }
            case 1:  // Spanish
                band({0, 0, w, h}, Color::Hex(0xC60B1E));
                // The middle band takes half the height: rows 16 to 48 of 64.
                band({0, h * 0.25f, w, h * 0.5f}, Color::Hex(0xFFC400));
                break;
            case 2:  // Portuguese
                band({0, 0, w, h}, Color::Hex(0xDA291C));
                band({0, 0, w * 0.4f, h}, Color::Hex(0x046A38));
                // The discs sit on the border of the two colours. Their largest radius is 0.24 of
                // the height, well inside the flag, so they need no clipping.
                p.Fill(Sdf::Circle({w * 0.4f, h * 0.5f}, h * 0.24f), Color::Hex(0xFFE900));
                p.Fill(Sdf::Circle({w * 0.4f, h * 0.5f}, h * 0.15f), Color::Hex(0xDA291C));
                break;
            case 3:  // French
                band({0, 0, w, h}, white);
                band({0, 0, w / 3, h}, Color::Hex(0x002395));
                // The extra pixel makes sure the last third reaches the edge despite rounding; the
                // outline cuts off the surplus.
                band({w * 2 / 3, 0, w / 3 + 1, h}, Color::Hex(0xED2939));
                break;
            case 4:  // German
                band({0, 0, w, h / 3}, Color::Hex(0x1A1A1A));
                band({0, h / 3, w, h / 3}, Color::Hex(0xDD0000));
                band({0, h * 2 / 3, w, h / 3 + 1}, Color::Hex(0xFFCE00));
                break;
            default:  // Italian
                band({0, 0, w, h}, white);
                band({0, 0, w / 3, h}, Color::Hex(0x009246));
                band({w * 2 / 3, 0, w / 3 + 1, h}, Color::Hex(0xCE2B37));
                break;
        }
        // The outline is stroked last so that no band paints over it.
        p.Stroke(outline, 2.0f, Color(0, 0, 0, 0.25f));
        return p.ToBitmap("Flag_" + std::to_string(index));
    });
}

}  // namespace main_menu

namespace {

using namespace kit;
using namespace main_menu;

// ---------------------------------------------------------------------------------------------------
// The menu background: a world of its own far below and left of every match, so that the long-lived
// background never shows behind a match's track.

constexpr Vector3 kBackgroundOrigin{-5000.0f, -5000.0f, 0.0f};
constexpr float kViewHalfHeight = 8.0f;

void BuildMenuBackground(Scene& scene) {
    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = {kBackgroundOrigin.x, kBackgroundOrigin.y, -10.0f};
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = kViewHalfHeight;
    camera.backgroundColor = Color::Hex(0x2B2150);

    std::string error;
    std::vector<LevelSkin> skins = LoadLevelSkins(&error);
    if (skins.empty()) Log::Error("MainMenu: no level themes (" + error + "); the background is plain");

    GameObject& background = scene.Create("MenuBackground");
    background.transform().localPosition = kBackgroundOrigin;
    // Child 0 is the static layer: a display of its own and one display for the sky.
    GameObject& sky = background.CreateChild("StaticBackground");
    sky.AddComponent<SpriteRenderer>().sortingOrder = -101;
    const auto unitsOf = [](BackgroundLayer layer, bool wide) {
        return static_cast<float>(wide ? ThemeArt::LayerWidth(layer) : ThemeArt::LayerHeight(layer)) /
               kLayerPixelsPerUnit;
    };
    // A window may be resized to a wider shape later: cover up to the widest phone shape (3:4) from the start.
    const float viewWidth = 2.0f * kViewHalfHeight * std::max(Screen::aspect(), 0.75f);
    const float skyScale = std::max({1.0f, 1.02f * viewWidth / unitsOf(BackgroundLayer::StaticBackground, true),
                                     1.02f * 2.0f * kViewHalfHeight / unitsOf(BackgroundLayer::StaticBackground, false)});
    sky.transform().localScale = {skyScale, skyScale, 1.0f};
    sky.CreateChild("Sky").AddComponent<SpriteRenderer>().sortingOrder = -100;

    struct LayerLook {
        BackgroundLayer layer;
        const char* name;
        float bottomAboveView;
        int sortingOrder;
    };
    // The ranges sit lower than in a match: the menu's buttons stand over the sky.
    constexpr LayerLook kLayers[] = {
        {BackgroundLayer::Background3, "Background3", 2.0f, -90},
        {BackgroundLayer::Background2, "Background2", 0.4f, -80},
        {BackgroundLayer::Background1, "Background1", -2.2f, -70},
    };
    for (const LayerLook& look : kLayers) {
        GameObject& layer = background.CreateChild(look.name);
        const float tileWidth = unitsOf(look.layer, true);
        const int tiles = 1 + 2 * static_cast<int>(std::ceil(viewWidth / tileWidth * 0.5f));
        for (int i = 0; i < tiles; ++i) {
            GameObject& tile = layer.CreateChild("Tile" + std::to_string(i + 1));
            tile.transform().localPosition = {(i - tiles / 2) * tileWidth, 0.0f, 0.0f};
            GameObject& display = tile.CreateChild("Display");
            display.transform().localPosition = {0.0f, look.bottomAboveView - kViewHalfHeight, 0.0f};
            display.AddComponent<SpriteRenderer>().sortingOrder = look.sortingOrder;
        }
    }
    background.AddComponent<BackgroundBackgroundManager>().LevelSkins = std::move(skins);
}

// ---------------------------------------------------------------------------------------------------
// The "Canvas" states: each page move takes the pages from where they are to its targets.

enum PageId { kHome, kSettings, kStats, kMissions, kCredits, kPageCount };

constexpr Vector2 kShown{0.0f, 0.0f};
/// Off the side of every phone shape but 4:3 (at most 1152 units wide), and off a 4:3 screen too.
constexpr Vector2 kNearRight{1200.0f, 0.0f}, kNearLeft{-1200.0f, 0.0f};
// The 4:3 states use these larger offsets. They also serve as starting places, since they are out
// of view on the narrower shapes too.
constexpr Vector2 kFarRight{1600.0f, 0.0f}, kFarLeft{-1600.0f, 0.0f};
constexpr Vector2 kAbove{0.0f, 2400.0f}, kBelow{0.0f, -2400.0f};
constexpr float kPageSeconds = 0.5f;
constexpr float kEntranceSeconds = 0.6f;

// One instance is shared by all the page states. A single set of start positions is enough,
// because each state overwrites it on entry. Both arrays are indexed by PageId.
struct PageMotion {
    std::array<Ref<RectTransform>, kPageCount> rects;
    std::array<Vector2, kPageCount> from{};
    Ref<GameObject> logo;
    Ref<GameObject> homeButtons;
};
using Targets = std::array<std::optional<Vector2>, kPageCount>;

// The name serves as both state and trigger, so firing "stats_open" starts the state of that name
// from wherever the machine is.
void AddPageMove(AnimatorController& controller, const std::string& name, const Targets& targets,
                 const std::shared_ptr<PageMotion>& motion) {
    AnimatorState& state = controller.AddState(name, kPageSeconds);
    // Start positions are read on entry, so a move that interrupts another continues from where
    // the pages are instead of jumping.
    state.OnEnter([motion](Animator&) {
        for (int i = 0; i < kPageCount; ++i)
            if (motion->rects[i]) motion->from[i] = motion->rects[i]->anchoredPosition();
    });
    // A page without a target is left alone. The others run from their recorded start to the
    // target, all on the same eased time.
    state.Drive([motion, targets](Animator&, float t) {
        const float eased = EaseOut(t);
        for (int i = 0; i < kPageCount; ++i)
            if (targets[i] && motion->rects[i])
                motion->rects[i]->SetAnchoredPosition(Vector2::Lerp(motion->from[i], *targets[i], eased));
    });
    // Allowing the state to follow itself lets a repeated trigger restart the move from the
    // current positions.
    controller.AddAnyStateTransition(name).OnTrigger(name).AllowSelf();
}

// The objects are looked up by path and may be absent, in which case the scaling is skipped.
void SetScale(const Ref<GameObject>& object, float s) {
    if (object) object->transform().localScale = {s, s, 1.0f};
}

std::shared_ptr<AnimatorController> CanvasStates(const std::shared_ptr<PageMotion>& motion) {
    auto controller = std::make_shared<AnimatorController>();
    // The default state: the logo and the home buttons grow into place as the curtain clears.
    AnimatorState& entrance = controller->AddState("Home_open", kEntranceSeconds);
    entrance.Drive([motion](Animator&, float t) {
        const float eased = EaseOut(t);
        // The logo grows from 0.6 and the buttons from 0.9; both reach exactly 1 when the eased
        // time does.
        SetScale(motion->logo, 0.6f + 0.4f * eased);
        SetScale(motion->homeButtons, 0.9f + 0.1f * eased);
    });
    AnimatorState& idle = controller->AddState("Home_idle");
    idle.OnEnter(HomeSetAnimCompleted().EnterAction());
    idle.OnEnter([motion](Animator&) { SetScale(motion->homeButtons, 1.0f); });
    controller->AddTransition("Home_open", "Home_idle").OnComplete();
    // The curtain is being dressed over the menu: finish the entrance at once.
    AnimatorState& fast = controller->AddState("fast_home", 0.01f);
    fast.OnEnter(HomeTransition().EnterAction());
    fast.OnEnter(HomeSetAnimCompleted().EnterAction());
    // Jumping here cuts off the entrance wherever it was, so the buttons are set to full size by
    // hand.
    fast.OnEnter([motion](Animator&) { SetScale(motion->homeButtons, 1.0f); });
    controller->AddTransition("fast_home", "Home_idle").OnComplete();
    // The trigger works from any state, and the 0.01 second state then passes straight on to
    // Home_idle.
    controller->AddAnyStateTransition("fast_home").OnTrigger("fast_home");

    // The targets are listed in PageId order: home, settings, stats, missions, credits. Opening
    // settings sends home to the left as settings arrives; closing brings home back and sends
    // settings to the right.
    AddPageMove(*controller, "settings_open", {kNearLeft, kShown, {}, {}, {}}, motion);
    AddPageMove(*controller, "settings_close", {kShown, kNearRight, {}, {}, {}}, motion);
    AddPageMove(*controller, "settings4:3_open", {kFarLeft, kShown, {}, {}, {}}, motion);
    AddPageMove(*controller, "settings4:3_close", {kShown, kFarRight, {}, {}, {}}, motion);
    // Missions mirror the settings moves: home leaves to the right, and the page comes from the
    // left and returns there.
    AddPageMove(*controller, "missions_open", {kNearRight, {}, {}, kShown, {}}, motion);
    AddPageMove(*controller, "missions_close", {kShown, {}, {}, kNearLeft, {}}, motion);
    AddPageMove(*controller, "missions4:3_open", {kFarRight, {}, {}, kShown, {}}, motion);
    AddPageMove(*controller, "missions4:3_close", {kShown, {}, {}, kFarLeft, {}}, motion);
    // The first entry is spelled std::nullopt because a leading {} would be taken as the
    // initializer of the array's inner storage, leaving too many values after it. Home needs no
    // target: these pages trade places with settings.
    AddPageMove(*controller, "stats_open", {std::nullopt, kFarLeft, kShown, {}, {}}, motion);
    AddPageMove(*controller, "stats_close", {std::nullopt, kShown, kFarRight, {}, {}}, motion);
    // Credits move vertically: settings goes up as credits take its place, and closing sends
    // credits below.
    AddPageMove(*controller, "credits_open", {std::nullopt, kAbove, {}, {}, kShown}, motion);
    AddPageMove(*controller, "credits_close", {std::nullopt, kShown, {}, {}, kBelow}, motion);
    return controller;
}

// ---------------------------------------------------------------------------------------------------
// The scene's logic objects.

MissionManager& BuildMissionManager(Scene& scene) {
    // A failed load is logged and the manager is returned anyway, without any loaded templates, so
    // the rest of the scene can still be built.
    auto& missions = scene.Create("MissionManager").AddComponent<MissionManager>();
    auto templates = MissionData::LoadMissions();
    if (templates)
        missions.missions = std::move(*templates.value);
    else
        Log::Error("MainMenu: no mission templates (" + templates.error + ")");
    return missions;
}

}  // namespace

void BuildMainMenuScene(Scene& scene) {
    BuildMenuBackground(scene);

    GameObject& canvas = RootCanvas(scene, "Canvas");
    auto& states = canvas.AddComponent<Animator>();

    // The menu's logic object comes before the pages' objects in the scene, so that the buttons find
    // it awake; the pages and panels fill in its fields.
    GameObject& menuObject = scene.Create("MenuManager");
    MenuManager& menu = menuObject.AddComponent<MenuManager>();

    MissionManager& missions = BuildMissionManager(scene);
    // A configured online board asks its question on the home page, once.
    scene.Create("BoardQuestion").AddComponent<BoardQuestionPrompt>();

    BuildHomePage(canvas, menu);
    BuildSettingsPage(canvas, menu);
    BuildStatsPage(canvas, menu);
    BuildMissionsPage(canvas, menu, missions);
    BuildCreditsPage(canvas, menu);
    BuildPanels(canvas, menu);
    BuildHomeModes(canvas, menu);
    // Each page holds the focus ring while it is open, on its top-left button unless it names one.
    for (GameObject* page : {menu.HOME.get(), menu.SETTINGS.get(), menu.STATS.get(), menu.MISSIONS.get(),
                             menu.CREDITS.get()})
        if (page && !page->GetComponent<FocusScope>()) page->AddComponent<FocusScope>();

    auto motion = std::make_shared<PageMotion>();
    motion->rects = {&RectTransform::Of(*menu.HOME), &RectTransform::Of(*menu.SETTINGS),
                     &RectTransform::Of(*menu.STATS), &RectTransform::Of(*menu.MISSIONS),
                     &RectTransform::Of(*menu.CREDITS)};
    // Every page but the home page waits off the screen, where its first move starts.
    RectTransform::Of(*menu.SETTINGS).SetAnchoredPosition(kFarRight);
    RectTransform::Of(*menu.STATS).SetAnchoredPosition(kFarRight);
    RectTransform::Of(*menu.MISSIONS).SetAnchoredPosition(kFarLeft);
    RectTransform::Of(*menu.CREDITS).SetAnchoredPosition(kBelow);
    motion->logo = canvas.FindChild("HOME/GameLogo");
    motion->homeButtons = canvas.FindChild("HOME/HomeButtons");
    states.controller = CanvasStates(motion);

    // Entered through the loader, the menu opens behind the sticker wall.
    BuildSceneTransition(scene, SceneLoader::instance && SceneLoader::instance->IsLoadingScene());
}

}  // namespace tw
