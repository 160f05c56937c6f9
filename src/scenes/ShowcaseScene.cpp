#include "scenes/ShowcaseScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/CharacterArt.h"
#include "content/GameData.h"
#include "content/PickupArt.h"
#include "content/ThemeArt.h"
#include "content/UiArt.h"
#include "engine/AnimationCurve.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Mask.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "frontend/AnimatedBlur.h"
#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedPos.h"
#include "frontend/AnimatedPosSimple.h"
#include "frontend/AnimatedTextColor.h"
#include "frontend/AudioManager.h"
#include "frontend/BuildVersionText.h"
#include "frontend/ChangeSprite.h"
#include "frontend/FPSInitializer.h"
#include "frontend/FunctionCaller.h"
#include "frontend/Fade.h"
#include "frontend/Flota.h"
#include "frontend/InfiniteRotation.h"
#include "scenes/SceneKit.h"

namespace tw {
namespace {

using namespace kit;

// ---------------------------------------------------------------------------------------------------
// The look of the interface.

constexpr Color kInk = Color::Hex(0x3A3355);       // body text on the cream cards
constexpr Color kRim = Color::Hex(0x5B45B5);       // card headings, the purple of the panels' rim
constexpr Color kMuted = Color::Hex(0x8A80A8);     // captions under the demos
constexpr Color kTileFill = Color::Hex(0xF1ECFF);  // the lavender wells the demos sit in
constexpr Color kTileEdge = Color::Hex(0xDCD2FA);
constexpr Color kGold = Color::Hex(0xFFC83A);
constexpr Color kPink = Color::Hex(0xFF5C8D);
constexpr Color kLilac = Color::Hex(0xD9CFFF);   // the subtitle on the night sky
constexpr Color kHandle = Color::Hex(0x7E63D8);  // the scroll bar's handle

/// The theme the world shows: the night one, so that white type and cream cards stand out on it.
constexpr const char* kThemeName = "Starlight";
constexpr int kStickersShown = 12;

// ---------------------------------------------------------------------------------------------------
// Tuning of the world (world units; the camera shows 10 units from top to bottom).

constexpr float kViewHalfHeight = 5.0f;
constexpr float kStepWidth = 0.8f;
constexpr float kStepRise = 0.28f;
/// The walking surface of the lowest step: the staircase climbs across the band under the title.
constexpr float kFirstSurface = 2.62f;
constexpr float kHeroHeight = 0.8f;
constexpr float kCoinSize = 0.3f;
constexpr float kClockSize = 0.38f;
constexpr float kSackSize = 0.46f;
constexpr float kFlagHeight = 0.85f;
/// The moon's centre: under the subtitle, and this far in from the view's right edge.
constexpr float kMoonHeight = 3.3f;
constexpr float kMoonFromRightEdge = 1.35f;

// ---------------------------------------------------------------------------------------------------
// Running the demos.

/// Keeps the showcase alive: drains and refills the time bar, scrolls the scroll view back and forth
/// while no finger holds it, moves the masked strip, lets the hero breathe and replays each tween.
class ShowcaseDirector : public Component {
public:
    /// A demo replayed every `period` seconds of game time, first after `delay`.
    struct Loop {
        std::string name;
        float delay = 0.0f;
        float period = 1.0f;
        std::function<void()> play;
    };

    Ref<Image> timeBarFill;
    Ref<Image> timeBarStripes;
    float drainSeconds = 1.0f;
    float emptyHoldSeconds = 0.0f;
    float refillSeconds = 1.0f;

    Ref<ScrollRect> scrollView;
    Ref<Scrollbar> scrollBar;
    /// Normalized scroll position per second.
    float scrollSpeed = 0.1f;
    /// The pause at each end, and after a finger let go.
    float scrollEndHoldSeconds = 1.0f;

    Ref<RectTransform> conveyor;
    /// The length after which the conveyor's picture repeats (interface units).
    float conveyorPeriod = 100.0f;
    /// Interface units per second.
    float conveyorSpeed = 40.0f;

    Ref<SpriteRenderer> hero;
    std::shared_ptr<const Sprite> heroStanding;
    std::shared_ptr<const Sprite> heroBreathing;
    float standSeconds = 1.0f;
    float breathSeconds = 0.25f;

    std::vector<Loop> loops;

    void Start() override {
        StartRoutine("timeBar", DrainAndRefill());
        StartRoutine("hero", Breathe());
        for (const Loop& loop : loops) StartRoutine(loop.name, Replay(loop));
    }

    void Update() override {
        ScrollWhileIdle();
        MoveConveyor();
    }

private:
    void SetBar(float amount) {
        if (timeBarFill) timeBarFill->fillAmount = amount;
        if (timeBarStripes) timeBarStripes->fillAmount = amount;
    }

    Routine DrainAndRefill() {
        for (;;) {
            for (float t = 0.0f; t < drainSeconds; t += Time::deltaTime()) {
                SetBar(1.0f - t / drainSeconds);
                co_await NextFrame{};
            }
            SetBar(0.0f);
            co_await WaitSeconds{emptyHoldSeconds};
            // A clock was picked up: the bar fills back quickly, easing in.
            const AnimationCurve ease = AnimationCurve::EaseInOut();
            for (float t = 0.0f; t < refillSeconds; t += Time::deltaTime()) {
                SetBar(ease.Evaluate(t / refillSeconds));
                co_await NextFrame{};
            }
            SetBar(1.0f);
        }
    }

    Routine Breathe() {
        for (;;) {
            if (hero) hero->sprite = heroStanding;
            co_await WaitSeconds{standSeconds};
            if (hero) hero->sprite = heroBreathing;
            co_await WaitSeconds{breathSeconds};
        }
    }

    Routine Replay(Loop loop) {
        co_await WaitSeconds{loop.delay};
        for (;;) {
            loop.play();
            co_await WaitSeconds{loop.period};
        }
    }

    void ScrollWhileIdle() {
        if (!scrollView) return;
        if (scrollView->dragging() || (scrollBar && scrollBar->dragging())) {
            m_scrollHold = scrollEndHoldSeconds;
            return;
        }
        // Let a flick coast out before taking over again.
        if (scrollView->velocity().magnitude() > 1.0f) return;
        if (m_scrollHold > 0.0f) {
            m_scrollHold -= Time::deltaTime();
            return;
        }
        float x =
            scrollView->horizontalNormalizedPosition() + m_scrollDirection * scrollSpeed * Time::deltaTime();
        if (x >= 1.0f || x <= 0.0f) {
            x = std::clamp(x, 0.0f, 1.0f);
            m_scrollDirection = -m_scrollDirection;
            m_scrollHold = scrollEndHoldSeconds;
        }
        scrollView->SetHorizontalNormalizedPosition(x);
    }

    void MoveConveyor() {
        if (!conveyor) return;
        Vector2 at = conveyor->anchoredPosition();
        at.x -= conveyorSpeed * Time::deltaTime();
        if (at.x <= -conveyorPeriod) at.x += conveyorPeriod;
        conveyor->SetAnchoredPosition(at);
    }

    float m_scrollDirection = 1.0f;
    float m_scrollHold = 0.0f;
};

// ---------------------------------------------------------------------------------------------------
// Data.

struct ShowcaseData {
    RosterData roster;
    std::vector<ThemeData> themes;

    const ThemeData* Theme() const {
        for (const ThemeData& theme : themes)
            if (theme.LevelName == kThemeName) return &theme;
        return themes.empty() ? nullptr : &themes.front();
    }
    const CharacterData* Hero() const {
        if (const CharacterData* initial = roster.Find(roster.initialCharacter)) return initial;
        return roster.characters.empty() ? nullptr : &roster.characters.front();
    }
};

/// Reads the game data; a broken file is logged and leaves its part of the scene out.
ShowcaseData LoadData() {
    ShowcaseData data;
    if (auto roster = GameData::LoadCharacters(AssetPath("data/characters.json")))
        data.roster = std::move(*roster.value);
    else
        Log::Error("Showcase: no roster (" + roster.error + ")");
    if (auto themes = GameData::LoadThemes(AssetPath("data/level_themes.json")))
        data.themes = std::move(*themes.value);
    else
        Log::Error("Showcase: no level themes (" + themes.error + ")");
    return data;
}

/// A card: a cream panel with its heading in the top-left corner.
GameObject& Card(GameObject& parent, std::string name, float x, float y, int width, int height,
                 const std::string& heading) {
    Image& panel = Picture(parent, std::move(name), FromTopLeft(x, y, {float(width), float(height)}),
                           PanelArt(width, height), false);
    Label(panel.gameObject(), "Heading", FromTopLeft(40, 24, {width - 80.0f, 40}), heading,
          {30, FontStyle::Bold, kRim, TextAnchor::MiddleLeft});
    return panel.gameObject();
}

/// A demo well with its caption along the bottom; the demo goes in its "Stage" (centred, above the caption).
GameObject& Tile(GameObject& parent, const std::string& caption, float x, float y, Vector2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Image& well = Picture(parent, "Tile " + caption, FromTopLeft(x, y, size),
                          WellArt(w, h, 18, kTileFill, kTileEdge, "tile"), false);
    Text& label = Label(well.gameObject(), "Caption", AlongBottom(6, {size.x - 16, 28}), caption,
                        {19, FontStyle::Bold, kMuted, TextAnchor::MiddleCenter});
    Fitted(label, 12, 19);
    return Element(well.gameObject(), "Stage", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 14}, {0, -28}});
}

// ---------------------------------------------------------------------------------------------------
// The world.

/// Where a sky picture is brightest (its sun or moon), as a pivot: fractions of its size from the
/// bottom-left corner. Brightness is summed over a box so that single stars do not count.
Vector2 BrightestSpot(const Bitmap& sky) {
    constexpr int kBox = 15;
    const int w = sky.width, h = sky.height;
    // Summed-area table of luminance.
    std::vector<float> sums(static_cast<std::size_t>(w + 1) * (h + 1), 0.0f);
    auto at = [&](int x, int y) -> float& { return sums[static_cast<std::size_t>(y) * (w + 1) + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = sky.At(x, y);
            const float luminance = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
            at(x + 1, y + 1) = luminance + at(x, y + 1) + at(x + 1, y) - at(x, y);
        }
    float best = -1.0f;
    Vector2 spot{0.5f, 0.5f};
    for (int y = 0; y + kBox <= h; ++y)
        for (int x = 0; x + kBox <= w; ++x) {
            const float sum = at(x + kBox, y + kBox) - at(x, y + kBox) - at(x + kBox, y) + at(x, y);
            if (sum > best) {
                best = sum;
                spot = {(x + kBox * 0.5f) / w, 1.0f - (y + kBox * 0.5f) / h};
            }
        }
    return spot;
}

void BuildCamera(Scene& scene, const ThemeData* theme) {
    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = kViewHalfHeight;
    if (theme) camera.backgroundColor = theme->palette.skyTop;
}

/// A layer repeated side by side, wide enough for the widest phone shape.
void Parallax(GameObject& world, const ThemeData& theme, BackgroundLayer layer, float unitsWide,
              float bottomY, int sortingOrder) {
    const ArtCache::Picture picture = Art().Layer(theme, layer);
    const float ppu = PixelsPerUnitFor(picture->width, unitsWide);
    GameObject& strip = world.CreateChild(std::string(ThemeArt::Name(layer)));
    for (int i = -1; i <= 1; ++i)
        WorldSprite(strip, std::string(ThemeArt::Name(layer)) + " " + std::to_string(i + 1), picture,
                    {0.5f, 0.0f}, ppu, {i * unitsWide, bottomY, 0.0f}, sortingOrder);
}

void BuildWorld(Scene& scene, const ThemeData& theme, const CharacterData* heroData,
                ShowcaseDirector& director) {
    GameObject& world = scene.Create("World");

    // The sky covers the view of every phone shape, its moon placed in the band under the subtitle.
    const ArtCache::Picture sky = Art().Layer(theme, BackgroundLayer::StaticBackground);
    const float viewHeight = 2.0f * kViewHalfHeight;
    const float viewWidth = viewHeight * Screen::aspect();
    const Vector2 moon = BrightestSpot(*sky);
    const float skyUnitsWide = viewHeight * sky->width / sky->height;
    // Scaled about the moon, just enough for the picture to reach the view's top edge and both sides.
    const float skyScale = std::max({1.0f, viewWidth / skyUnitsWide,
                                     (kViewHalfHeight - kMoonHeight) / ((1.0f - moon.y) * viewHeight),
                                     (kViewHalfHeight + kMoonHeight) / (moon.y * viewHeight)});
    const float moonX = std::clamp(viewWidth * 0.5f - kMoonFromRightEdge,
                                   viewWidth * 0.5f - (1.0f - moon.x) * skyUnitsWide * skyScale,
                                   moon.x * skyUnitsWide * skyScale - viewWidth * 0.5f);
    const Vector2 moonAt{moonX, kMoonHeight};
    SpriteRenderer& skySprite = WorldSprite(
        world, "Sky", sky, moon, PixelsPerUnitFor(sky->height, viewHeight), {moonAt.x, moonAt.y, 0.0f}, -100);
    skySprite.transform().localScale = {skyScale, skyScale, 1.0f};

    // Each layer repeats every width of a 9:16 screen.
    const float layerWidth = viewHeight * 9.0f / 16.0f;
    // Layered low enough that the sky, its stars and its moon stay open behind the title.
    Parallax(world, theme, BackgroundLayer::Background3, layerWidth, -0.95f, -90);
    Parallax(world, theme, BackgroundLayer::Background2, layerWidth, 0.45f, -80);
    Parallax(world, theme, BackgroundLayer::Background1, layerWidth, 0.45f, -70);
    // Below the nearest hills the ground goes on in their own colour, under the cards.
    const Bitmap& near = *Art().Layer(theme, BackgroundLayer::Background1);
    const Color groundColor = near.GetPixel(near.width / 2, near.height - 1);
    SpriteRenderer& ground = WorldSprite(world, "Ground", SolidArt(groundColor, theme.LevelName + "/ground"),
                                         {0.5f, 1.0f}, 4.0f, {0.0f, 0.5f, 0.0f}, -75);
    ground.transform().localScale = {12.0f, 8.0f, 1.0f};

    // The staircase: a flat start, a climb, two holes, and the climb going on past the screen's edges.
    struct StepPlace {
        float x;
        int rise;
        StepSprite sprite;
    };
    const StepPlace steps[] = {
        {-3.6f, 0, StepSprite::Plain},    {-2.8f, 0, StepSprite::Plain},    {-2.0f, 0, StepSprite::Plain},
        {-1.2f, 1, StepSprite::StepStep}, {-0.4f, 2, StepSprite::StepFall}, {0.8f, 3, StepSprite::FallFall},
        {2.0f, 4, StepSprite::FallStep},  {2.8f, 5, StepSprite::StepStep},  {3.6f, 6, StepSprite::StepStep},
    };
    auto surface = [](int rise) { return kFirstSurface + rise * kStepRise; };
    const float stepPpu = PixelsPerUnitFor(ThemeArt::kStepWidth, kStepWidth);
    const Vector2 stepPivot{0.5f, 1.0f - static_cast<float>(ThemeArt::kStepSurfaceY) / ThemeArt::kStepHeight};
    GameObject& staircase = world.CreateChild("Staircase");
    for (const StepPlace& step : steps)
        WorldSprite(staircase, std::string(ThemeArt::Name(step.sprite)), Art().Step(theme, step.sprite),
                    stepPivot, stepPpu, {step.x, surface(step.rise), 0.0f}, 0);

    // An overhead obstacle to duck under, with coins beneath it.
    const Vector2 obstaclePivot{
        0.5f, 1.0f - static_cast<float>(ThemeArt::kObstacleBottomY) / ThemeArt::kObstacleHeight};
    WorldSprite(staircase, std::string(ThemeArt::Name(StepSprite::UpObstacle)),
                Art().Step(theme, StepSprite::UpObstacle), obstaclePivot, stepPpu,
                {-0.4f, surface(2) + 0.5f, 0.0f}, 5);

    GameObject& pickups = world.CreateChild("Pickups");
    auto pickup = [&](Pickup kind, std::string name, float size, Vector3 at) {
        const float ppu = PixelsPerUnitFor(PickupArt::Height(kind), size);
        const Vector2 pivot = kind == Pickup::ScoreFlag ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f};
        WorldSprite(pickups, std::move(name), Art().PickupPicture(kind), pivot, ppu, at, 10);
    };
    pickup(Pickup::CoinSack, "CoinSack", kSackSize, {-1.95f, surface(0) + kSackSize * 0.45f, 0.0f});
    pickup(Pickup::Coin, "Coin 1", kCoinSize, {-0.58f, surface(2) + 0.2f, 0.0f});
    pickup(Pickup::Coin, "Coin 2", kCoinSize, {-0.22f, surface(2) + 0.2f, 0.0f});
    // Two more mark the jump over the first hole.
    pickup(Pickup::Coin, "Coin 3", kCoinSize, {0.2f, surface(3) + 0.3f, 0.0f});
    pickup(Pickup::Coin, "Coin 4", kCoinSize, {0.62f, surface(3) + 0.42f, 0.0f});
    pickup(Pickup::Clock, "Clock", kClockSize, {1.0f, surface(3) + kClockSize * 0.55f, 0.0f});
    pickup(Pickup::ScoreFlag, "ScoreFlag", kFlagHeight, {2.05f, surface(4) - 0.02f, 0.0f});

    if (heroData) {
        const float heroPpu = PixelsPerUnitFor(CharacterArt::kFrameSize, kHeroHeight);
        const Vector2 feet{0.5f,
                           1.0f - static_cast<float>(CharacterArt::kFrameFootY) / CharacterArt::kFrameSize};
        SpriteRenderer& hero = WorldSprite(world, "Hero", Art().Frame(*heroData, 0), feet, heroPpu,
                                           {-1.2f, surface(1), 0.0f}, 20);
        director.hero = &hero;
        director.heroStanding = hero.sprite;
        director.heroBreathing = SpriteOf(Art().Frame(*heroData, 1), feet, heroPpu);
    }
}

// ---------------------------------------------------------------------------------------------------
// The interface, top to bottom. Reference units of a 1080 x 1920 screen; the cards keep to a column
// 1000 wide, held to the bottom, and the world shows between them and the title.

constexpr float kCardsWidth = 1000.0f;
constexpr float kCardGap = 16.0f;
constexpr float kRosterHeight = 366.0f;
constexpr float kWidgetsHeight = 402.0f;
constexpr float kLowerHeight = 546.0f;
constexpr float kTweensWidth = 604.0f;
constexpr float kCardsBottom = 30.0f;

AnimatedEntry& BuildHeader(GameObject& canvas) {
    GameObject& header = Element(canvas, "Header", AlongTop(30, {1000, 150}));
    // The title, its shadow and the subtitle drop in together.
    GameObject& block = Element(header, "TitleBlock", Centred({0, 0}, {1000, 150}));
    Label(block, "TitleShadow", Centred({4, 14}, {1000, 130}), "Tarnwhistle",
          {104, FontStyle::Bold, Color(0.05f, 0.03f, 0.2f, 0.45f), TextAnchor::MiddleCenter});
    Label(block, "Title", Centred({0, 20}, {1000, 130}), "Tarnwhistle",
          {104, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Label(block, "Subtitle", Centred({0, -56}, {1000, 40}), "DEVELOPER SHOWCASE",
          {28, FontStyle::Bold, kLilac, TextAnchor::MiddleCenter});
    auto& entry = block.AddComponent<AnimatedEntry>();
    entry.animateOnStart = true;
    entry.offset = true;
    entry.startPos = {0.0f, 70.0f, 0.0f};
    entry.startScale = {0.85f, 0.85f, 1.0f};
    entry.effectTime = 0.8f;
    entry.posCurveEntry = AnimationCurve::EaseInOut();
    entry.scaleCurveEntry = AnimationCurve::EaseInOut();
    return entry;
}

void BuildRosterCard(GameObject& cards, const RosterData& roster) {
    const int shown = std::min<int>(kStickersShown, static_cast<int>(roster.characters.size()));
    GameObject& card = Card(cards, "RosterCard", 0, 0, static_cast<int>(kCardsWidth),
                            static_cast<int>(kRosterHeight), "ROSTER");
    Label(card, "Count", FromTopLeft(500, 24, {460, 40}),
          std::to_string(shown) + " of " + std::to_string(roster.characters.size()) + " stickers",
          {22, FontStyle::Normal, kMuted, TextAnchor::MiddleRight});

    constexpr int kColumns = 6;
    constexpr float kCellWidth = 152.0f, kCellHeight = 128.0f, kStickerSize = 96.0f;
    GameObject& grid =
        Element(card, "RosterGrid", FromTopLeft(44, 70, {kColumns * kCellWidth, 2 * kCellHeight}));
    for (int i = 0; i < shown; ++i) {
        const CharacterData& character = roster.characters[static_cast<std::size_t>(i)];
        GameObject& cell = Element(grid, "Cell_" + character.codeName,
                                   FromTopLeft((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight,
                                               {kCellWidth, kCellHeight}));
        Picture(cell, "Sticker", AlongTop(0, {kStickerSize, kStickerSize}), Art().Sticker(character));
        Text& name = Label(cell, "Name", AlongBottom(2, {kCellWidth - 8, 28}), character.name,
                           {18, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
        Fitted(name, 13, 18);
    }
}

Button& MakeButton(GameObject& parent, const std::string& name, float x, ButtonColor color, Icon icon,
                   const std::string& caption) {
    return CaptionButton(parent, name, FromTopLeft(x, 0, {292, 100}), {color, icon, caption});
}

void PlayClickSound() {
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
}

/// One item of the scroll view: a picture on a round well or on nothing.
void ScrollItem(GameObject& content, const std::string& name, float x, ArtCache::Picture picture,
                ArtCache::Picture ground) {
    GameObject& item = Element(content, name, FromTopLeft(x, 6, {80, 80}));
    if (ground) Picture(item, "Ground", Filling(), std::move(ground));
    // Frames leave room around the figure: shown a little larger than their slot.
    Picture(item, "Picture", Filling(ground ? 18.0f : -8.0f), std::move(picture));
}

void BuildWidgetsCard(GameObject& cards, const CharacterData* hero, AnimatedEntry& titleEntry,
                      ShowcaseDirector& director) {
    GameObject& card = Card(cards, "WidgetsCard", 0, kRosterHeight + kCardGap, static_cast<int>(kCardsWidth),
                            static_cast<int>(kWidgetsHeight), "WIDGETS");

    // Three buttons; the shop is closed, so its button is dimmed and ignores fingers.
    GameObject& buttons = Element(card, "Buttons", FromTopLeft(40, 68, {920, 100}));
    Button& play = MakeButton(buttons, "PlayButton", 0, ButtonColor::green, Icon::play, "Play");
    Button& album = MakeButton(buttons, "AlbumButton", 314, ButtonColor::pink, Icon::album, "Album");
    Button& shop = MakeButton(buttons, "ShopButton", 628, ButtonColor::orange, Icon::lock, "Shop");
    shop.interactable = false;
    // The button dims its face; its glyph and caption follow by hand.
    IconOf(shop).color = Color(1, 1, 1, 0.6f);
    CaptionOf(shop).color = Color(1, 1, 1, 0.6f);

    // The time bar, draining; the clock at its end is what refills it in a match.
    constexpr int kBarWidth = 836, kBarHeight = 56;
    GameObject& bar = Element(card, "TimeBar", FromTopLeft(122, 180, {float(kBarWidth), float(kBarHeight)}));
    Picture(bar, "TimeBarFrame", Filling(), TimeBarArt(TimeBarPart::frame, kBarWidth, kBarHeight), false);
    Image& fill =
        Picture(bar, "TimeBarFill", Filling(), TimeBarArt(TimeBarPart::fill, kBarWidth, kBarHeight), false);
    Image& stripes = Picture(bar, "TimeBarStripes", Filling(),
                             TimeBarArt(TimeBarPart::stripes, kBarWidth, kBarHeight), false);
    Picture(card, "TimeBarClock", FromTopLeft(40, 170, {76, 76}), Art().PickupPicture(Pickup::Clock));
    director.timeBarFill = &fill;
    director.timeBarStripes = &stripes;

    // A scroll view over the hero's seven frames and the icon set, with its scroll bar under it.
    constexpr float kViewWidth = 920.0f, kViewHeight = 92.0f, kItemStep = 94.0f;
    Image& viewport =
        Picture(card, "ScrollView", FromTopLeft(40, 250, {kViewWidth, kViewHeight}),
                WellArt(int(kViewWidth), int(kViewHeight), 16, kTileFill, kTileEdge, "scroll"), false);
    viewport.raycastTarget = true;  // a finger anywhere on the view drags it
    viewport.gameObject().AddComponent<Mask>();
    std::vector<std::pair<std::string, ArtCache::Picture>> frames;
    if (hero)
        for (int f = 0; f < CharacterArt::kFrameCount; ++f)
            frames.emplace_back(CharacterArt::FrameName(*hero, f), Art().Frame(*hero, f));
    constexpr int kIconCount = static_cast<int>(Icon::lock) + 1;
    const int items = static_cast<int>(frames.size()) + kIconCount;
    const float contentWidth = items * kItemStep + 14.0f;
    GameObject& content = Element(viewport.gameObject(), "ScrollContent",
                                  {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {contentWidth, kViewHeight}});
    float x = 14.0f;
    for (auto& [name, picture] : frames) {
        ScrollItem(content, name, x, picture, nullptr);
        x += kItemStep;
    }
    for (int i = 0; i < kIconCount; ++i) {
        const auto icon = static_cast<Icon>(i);
        const auto tone = static_cast<ButtonColor>(i % (static_cast<int>(ButtonColor::purple) + 1));
        ScrollItem(content, "Icon " + std::string(UiArt::Name(icon)), x, Art().IconGlyph(icon),
                   Art().RoundButton(tone));
        x += kItemStep;
    }
    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = &RectTransform::Of(content);
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.movementType = ScrollRect::MovementType::Elastic;

    const float handleShare = std::min(1.0f, kViewWidth / contentWidth);
    constexpr int kTrackHeight = 14;
    Image& track = Picture(card, "ScrollBar", FromTopLeft(40, 354, {kViewWidth, float(kTrackHeight)}),
                           PillArt(int(kViewWidth), kTrackHeight, kTileEdge, "track"), false);
    track.raycastTarget = true;
    auto& scrollbar = track.gameObject().AddComponent<Scrollbar>();
    GameObject& slidingArea = Element(track.gameObject(), "Sliding Area", Filling());
    Image& handle =
        Picture(slidingArea, "Handle", Filling(),
                PillArt(static_cast<int>(kViewWidth * handleShare), kTrackHeight, kHandle, "handle"), false);
    handle.raycastTarget = true;
    scrollbar.handleRect = &handle.rectTransform();
    scrollbar.SetSize(handleShare);
    // The bar and the view follow each other.
    Ref<Scrollbar> barRef = &scrollbar;
    Ref<ScrollRect> scrollRef = &scroll;
    scroll.onValueChanged.push_back([barRef](Vector2 at) {
        if (barRef) barRef->SetValueWithoutNotify(at.x);
    });
    scrollbar.onValueChanged.push_back([scrollRef](float value) {
        if (scrollRef) scrollRef->SetHorizontalNormalizedPosition(value);
    });
    director.scrollView = &scroll;
    director.scrollBar = &scrollbar;

    Ref<AnimatedEntry> title = &titleEntry;
    play.onClick.push_back([title] {
        PlayClickSound();
        if (title) title->StartAnimation();
    });
    album.onClick.push_back([scrollRef] {
        PlayClickSound();
        if (scrollRef) scrollRef->SetHorizontalNormalizedPosition(0.0f);
    });
}

// The twelve demo wells: three across, four down.
constexpr Vector2 kTileSize{170.0f, 104.0f};
Vector2 TileCorner(int index) {
    return {36.0f + (index % 3) * (kTileSize.x + 11.0f), 70.0f + (index / 3) * (kTileSize.y + 10.0f)};
}

const CharacterData* RosterAt(const RosterData& roster, std::size_t index) {
    if (roster.characters.empty()) return nullptr;
    return &roster.characters[index % roster.characters.size()];
}

void BuildTweensCard(GameObject& cards, const ShowcaseData& data, ShowcaseDirector& director) {
    const float top = kRosterHeight + kWidgetsHeight + 2 * kCardGap;
    GameObject& card = Card(cards, "TweensCard", 0, top, static_cast<int>(kTweensWidth),
                            static_cast<int>(kLowerHeight), "TWEENS & EFFECTS");
    int next = 0;
    auto tile = [&](const std::string& caption) -> GameObject& {
        const Vector2 at = TileCorner(next++);
        return Tile(card, caption, at.x, at.y, kTileSize);
    };
    auto loop = [&](std::string name, float delay, float period, std::function<void()> play) {
        director.loops.push_back({std::move(name), delay, period, std::move(play)});
    };
    const CharacterData* popping = RosterAt(data.roster, kStickersShown);
    const CharacterData* blurred = RosterAt(data.roster, kStickersShown + 1);
    const ThemeData* theme = data.Theme();

    // A sticker that pops in with an overshoot and shrinks away along its exit curve.
    if (popping) {
        Image& sticker = Picture(tile("AnimatedEntry"), "EntrySticker", Centred({0, 0}, {68, 68}),
                                 Art().Sticker(*popping));
        auto& entry = sticker.gameObject().AddComponent<AnimatedEntry>();
        entry.offset = true;
        entry.startScale = {0.05f, 0.05f, 1.0f};
        entry.startRot = {0.0f, 0.0f, -140.0f};
        entry.effectTime = 0.55f;
        entry.scaleCurveEntry = AnimationCurve({{0, 0, 0, 2.5f}, {0.7f, 1.15f, 0, 0}, {1, 1, 0, 0}});
        entry.rotCurveEntry = AnimationCurve::EaseInOut();
        entry.posCurveEntry = AnimationCurve::EaseInOut();
        entry.differentExit = true;
        entry.scaleCurveExit = AnimationCurve::EaseInOut();
        entry.rotCurveExit = AnimationCurve::EaseInOut();
        entry.posCurveExit = AnimationCurve::EaseInOut();
        entry.revertVarsWhenFinished = true;
        Ref<AnimatedEntry> ref = &entry;
        loop("entry", 0.9f, 1.3f, [ref] {
            if (ref) ref->StartAnimation();
        });
    }

    // A coin rolling to and fro.
    {
        Image& coin = Picture(tile("AnimatedPos"), "SlidingCoin", Centred({-46, 0}, {50, 50}),
                              Art().PickupPicture(Pickup::Coin));
        auto& pos = coin.gameObject().AddComponent<AnimatedPos>();
        pos.offset = true;
        pos.startPos = {92.0f, 0.0f, 0.0f};
        pos.startScale = {0.0f, 0.0f, 0.0f};
        pos.startRot = {0.0f, 0.0f, -210.0f};
        pos.effectTime = 0.9f;
        pos.posCurve = AnimationCurve::EaseInOut();
        pos.rotCurve = AnimationCurve::EaseInOut();
        pos.revertVarsWhenFinished = true;
        Ref<AnimatedPos> ref = &pos;
        loop("pos", 0.2f, 1.2f, [ref] {
            if (ref) ref->StartAnimation();
        });
    }

    // A clock bobbing and swelling.
    {
        Image& clock = Picture(tile("AnimatedPosSimple"), "BobbingClock", Centred({0, -6}, {54, 54}),
                               Art().PickupPicture(Pickup::Clock));
        auto& bob = clock.gameObject().AddComponent<AnimatedPosSimple>();
        bob.offset = true;
        bob.startPos = {0.0f, 14.0f, 0.0f};
        bob.startScale = {0.12f, 0.12f, 0.0f};
        bob.effectTime = 0.55f;
        bob.posCurveEntry = bob.posCurveExit = AnimationCurve::EaseInOut();
        bob.scaleCurveEntry = bob.scaleCurveExit = AnimationCurve::EaseInOut();
        bob.revertVarsWhenFinished = true;
        Ref<AnimatedPosSimple> ref = &bob;
        loop("posSimple", 0.3f, 0.65f, [ref] {
            if (ref) ref->StartAnimation();
        });
    }

    // A star that glows gold and cools back to purple.
    {
        Image& star = Picture(tile("AnimatedColor"), "ColourStar", Centred({0, 0}, {70, 70}),
                              Art().IconGlyph(Icon::star));
        star.color = Color::Hex(0x9B6BFF);
        auto& colour = star.gameObject().AddComponent<AnimatedColor>();
        colour.targetColor = kGold;
        colour.effectTime = 0.7f;
        colour.velocityCurve = AnimationCurve::EaseInOut();
        colour.revertWhenFinished = true;
        Ref<AnimatedColor> ref = &colour;
        loop("color", 0.1f, 0.9f, [ref] {
            if (ref) ref->StartAnimation();
        });
    }

    // A label that flushes pink.
    {
        Text& combo = Label(tile("AnimatedTextColor"), "ColourText", Centred({0, 0}, {160, 60}), "Combo!",
                            {34, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
        combo.horizontalOverflow = HorizontalWrapMode::Overflow;
        auto& colour = combo.gameObject().AddComponent<AnimatedTextColor>();
        colour.targetColor = kPink;
        colour.duration = 0.7f;
        colour.velocityCurve = AnimationCurve::EaseInOut();
        colour.revertWhenFinished = true;
        Ref<AnimatedTextColor> ref = &colour;
        loop("textColor", 0.4f, 0.9f, [ref] {
            if (ref) ref->StartAnimation();
        });
    }

    // A sticker going out of focus and back.
    if (blurred) {
        Image& sticker =
            Picture(tile("AnimatedBlur"), "BlurSticker", Centred({0, 0}, {68, 68}), Art().Sticker(*blurred));
        auto& blur = sticker.gameObject().AddComponent<AnimatedBlur>();
        blur.targetBlur = 4.0f;
        blur.duration = 0.8f;
        blur.velocityCurve = AnimationCurve::EaseInOut();
        blur.revertWhenFinished = true;
        Ref<AnimatedBlur> ref = &blur;
        loop("blur", 0.6f, 1.1f, [ref] {
            if (ref) ref->StartAnimation();
        });
    }

    // A coin sack fading out and in.
    {
        Image& sack = Picture(tile("Fade"), "FadingSack", Centred({0, 0}, {64, 64}),
                              Art().PickupPicture(Pickup::CoinSack));
        auto& fade = sack.gameObject().AddComponent<Fade>();
        fade.f = fadeType::imagen;
        fade.speed = 1.6f;
        fade.faded = true;  // it starts fully shown
        Ref<Fade> ref = &fade;
        loop("fade", 1.7f, 1.6f, [ref] {
            if (ref) ref->fade();
        });
    }

    // A pack's burst of light turning behind a star.
    {
        GameObject& stage = tile("InfiniteRotation");
        CharacterData gold;
        gold.collection = Collection::third_expansion;
        Image& burst = Picture(stage, "SpinningBurst", Centred({0, 0}, {96, 96}), Art().Behind(gold));
        burst.gameObject().AddComponent<InfiniteRotation>().rotationSpeed = 1.2f;
        Image& star = Picture(stage, "BurstStar", Centred({0, 0}, {44, 44}), Art().IconGlyph(Icon::star));
        star.color = kGold;
    }

    // The high-score flag giving a tilt.
    {
        Image& flag = Picture(tile("Flota"), "TiltingFlag",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0, -34}, {46, 69}},
                              Art().PickupPicture(Pickup::ScoreFlag));
        auto& flota = flag.gameObject().AddComponent<Flota>();
        flota.travelTime = 0.8f;
        Ref<Flota> ref = &flota;
        loop("flota", 0.7f, 1.6f, [ref] {
            if (ref) ref->StartRoutine("SlerpRotation", ref->SlerpRotation());
        });
    }

    // A window that only shows the part of a passing strip of stickers inside it.
    {
        constexpr int kShown = 4;
        constexpr float kSpacing = 62.0f;
        Image& window =
            Picture(tile("Mask"), "MaskWindow", Centred({0, 0}, {150, 64}),
                    WellArt(150, 64, 14, Color::Hex(0x2B2150), Color::Hex(0x4A3A99), "mask"), false);
        window.gameObject().AddComponent<Mask>();
        GameObject& strip = Element(window.gameObject(), "MaskStrip",
                                    {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {2 * kShown * kSpacing, 64}});
        for (int i = 0; i < 2 * kShown; ++i)
            if (const CharacterData* c = RosterAt(data.roster, kStickersShown + 2 + i % kShown))
                Picture(strip, "Sticker " + std::to_string(i), FromTopLeft(6 + i * kSpacing, 6, {52, 52}),
                        Art().Sticker(*c));
        director.conveyor = &RectTransform::Of(strip);
        director.conveyorPeriod = kShown * kSpacing;
    }

    // Pictures seen through the blur material: each theme's sky around its sun or moon, in turn.
    if (theme) {
        constexpr Vector2 kShown{150.0f, 68.0f};
        std::vector<std::shared_ptr<const Sprite>> skies;
        auto crop = [&](const ThemeData& t) {
            const ArtCache::Picture sky = Art().Layer(t, BackgroundLayer::StaticBackground);
            const float w = static_cast<float>(sky->width), h = w * kShown.y / kShown.x;
            const float glowY = (1.0f - BrightestSpot(*sky).y) * sky->height;
            const float top = std::clamp(glowY - h * 0.5f, 0.0f, sky->height - h);
            return Sprite::Create(sky, {0.0f, top, w, h});
        };
        skies.push_back(crop(*theme));
        for (const ThemeData& other : data.themes)
            if (&other != theme) skies.push_back(crop(other));
        Image& picture = Element(tile("Blur"), "BlurredImage", Centred({0, 0}, kShown)).AddComponent<Image>();
        picture.sprite = skies.front();
        picture.material = 2.5f;
        picture.raycastTarget = false;
        auto& slideshow = picture.gameObject().AddComponent<ChangeSprite>();
        slideshow.sprites = std::move(skies);
        slideshow.firstTime = 2.5f;
        slideshow.time = 2.5f;
    }

    // Best fit: a long label set as large as its box allows.
    {
        Text& fit = Label(tile("Best fit"), "BestFitText", Centred({0, 0}, {154, 70}),
                          "Long labels shrink until they fit their box",
                          {30, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
        Fitted(fit, 10, 30);
    }
}

/// A type specimen: the sizes the game sets its labels in, smallest first.
void BuildTypeCard(GameObject& cards) {
    const float top = kRosterHeight + kWidgetsHeight + 2 * kCardGap;
    const float width = kCardsWidth - kTweensWidth - kCardGap;
    GameObject& card = Card(cards, "TypeCard", kTweensWidth + kCardGap, top, static_cast<int>(width),
                            static_cast<int>(kLowerHeight), "TYPE");
    struct Sample {
        int size;
        FontStyle style;
        const char* text;
    };
    const Sample samples[] = {
        {16, FontStyle::Normal, "Fine print"}, {20, FontStyle::Normal, "Caption"},
        {26, FontStyle::Normal, "Body text"},  {34, FontStyle::Bold, "Button"},
        {44, FontStyle::Bold, "Heading"},      {58, FontStyle::Bold, "Title"},
        {76, FontStyle::Bold, "128"},
    };
    GameObject& column = Element(card, "TypeSamples", FromTopLeft(36, 72, {width - 72, kLowerHeight - 100}));
    float y = 0.0f;
    for (const Sample& sample : samples) {
        // Room for the font's full height, and for the small size figure beside the smallest lines.
        const float lineHeight = std::max(26.0f, std::ceil(sample.size * 1.25f));
        const std::string size = std::to_string(sample.size);
        Label(column, "Sample " + size, FromTopLeft(0, y, {width - 140, lineHeight}), sample.text,
              {sample.size, sample.style, sample.size >= 76 ? kRim : kInk, TextAnchor::MiddleLeft});
        Label(column, "Size " + size, FromTopLeft(width - 136, y, {64, lineHeight}), size,
              {18, FontStyle::Normal, kMuted, TextAnchor::MiddleRight});
        y += lineHeight + 10.0f;
    }
}

void BuildFooter(GameObject& canvas) {
    Text& version = Label(canvas, "BuildVersion", AlongBottom(4, {1000, 24}), "",
                          {17, FontStyle::Normal, Color(0.85f, 0.81f, 1.0f, 0.7f), TextAnchor::MiddleCenter});
    version.gameObject().AddComponent<BuildVersionText>();
}

}  // namespace

void BuildShowcaseScene(Scene& scene) {
    const ShowcaseData data = LoadData();
    const ThemeData* theme = data.Theme();

    BuildCamera(scene, theme);
    GameObject& directing = scene.Create("ShowcaseDirector");
    directing.AddComponent<FPSInitializer>();
    // The back key leaves the developer scene.
    directing.AddComponent<FunctionCaller>().functions.push_back({{[] { Platform::Quit(); }}, KeyCode::Escape});
    auto& director = directing.AddComponent<ShowcaseDirector>();
    director.drainSeconds = 7.0f;  // a match's bar, sped up so that a look sees it move
    director.emptyHoldSeconds = 0.5f;
    director.refillSeconds = 0.6f;
    director.scrollSpeed = 0.09f;
    director.scrollEndHoldSeconds = 1.2f;
    director.conveyorSpeed = 40.0f;
    director.standSeconds = 1.6f;
    director.breathSeconds = 0.25f;
    if (theme) BuildWorld(scene, *theme, data.Hero(), director);

    GameObject& canvas = RootCanvas(scene, "Canvas");

    AnimatedEntry& titleEntry = BuildHeader(canvas);
    GameObject& cards = Element(canvas, "Cards",
                                AlongBottom(kCardsBottom, {kCardsWidth, kRosterHeight + kWidgetsHeight +
                                                                            kLowerHeight + 2 * kCardGap}));
    BuildRosterCard(cards, data.roster);
    BuildWidgetsCard(cards, data.Hero(), titleEntry, director);
    BuildTweensCard(cards, data, director);
    BuildTypeCard(cards);
    BuildFooter(canvas);
}

}  // namespace tw
