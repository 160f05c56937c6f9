// The staircase of the "Game" scene: the generator's table of step kinds and its tuning, the three
// step templates, and the clock, coin, coin sack, flag and decoration templates.

#include <memory>
#include <string>

#include "content/PickupArt.h"
#include "content/ThemeArt.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpriteRenderer.h"
#include "run/Clock.h"
#include "run/Coin.h"
#include "run/CoinSack.h"
#include "run/LevelSkins.h"
#include "run/ObstaculoRebote.h"
#include "run/Step.h"
#include "run/StepManager.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneKit.h"
#include "tutorial/TutorialClock.h"
#include "tutorial/TutorialCoin.h"

namespace tw::game_scene {
namespace {

// ---------------------------------------------------------------------------------------------------
// Tuning.

// The weighted table. Walks keep their weight; holes and obstacles start at one step in four and grow
// by 3 every 25 points up to 36 each: under one in three over the first fifty steps, close to one in
// two by a hundred and a little more from 250 on.
constexpr float kWalkWeight = 60.0f;
constexpr float kSpecialWeight = 10.0f;
constexpr float kSpecialMaxWeight = 36.0f;
constexpr float kSpecialIncrease = 3.0f;
constexpr int kPointsPerIncrease = 25;

/// Seconds a clock gives back. The generator's clock counter starts again after the opening, so few
/// clocks lie on the first twenty steps; then one comes about every ten. At this value a player who takes
/// half a second per move (time to read the step and flick) climbs about a hundred steps before the bar runs
/// out, a quicker one far longer, and one who needs a second per move about twenty.
constexpr float kClockSeconds = 4.0f;
/// Coins inside the sack of every hundredth step.
constexpr int kSackCoins = 5;

/// Decorations hang between 1.2 and 5.5 units under their step: in view below the staircase.
constexpr float kDecorationHighest = -1.2f;
constexpr float kDecorationLowest = -5.5f;

// ---------------------------------------------------------------------------------------------------
// Geometry, world units from a step's pivot (the middle of its walking surface).

/// The solid part of a floor block: the surface down to where its art has faded.
constexpr float kFloorDepth = 0.8f;
/// The lowest edge of an overhead obstacle, as high as its art's posts: above a crouched figure, below
/// a standing one's head.
constexpr float kObstacleClearance =
    static_cast<float>(ThemeArt::kObstacleGroundY - ThemeArt::kObstacleBottomY) / kStepPixelsPerUnit;
/// Clearly bigger than a coin, so time is told from money at a glance; it is taken from as near as before.
constexpr float kClockSize = 0.74f;
constexpr float kClockTouchSize = 0.5f;
constexpr float kCoinSize = 0.46f;
constexpr float kSackSize = 0.62f;
constexpr float kFlagHeight = 1.3f;
/// Clocks and coins float at the figure's middle, where it passes through them.
constexpr float kPickupHeight = 0.45f;
/// The flag stands at the far side of its step, behind where the figure lands.
constexpr float kFlagOffsetX = 0.45f;

/// The generator moves clocks and coins half a step height down and the sack 0.6 of it; the templates'
/// own positions lift them back to where they belong.
constexpr float kPickupShift = 0.5f * kHeight;
constexpr float kSackShift = 0.6f * kHeight;

using SpritePtr = std::shared_ptr<const Sprite>;

SpritePtr PickupSprite(Pickup kind, float height) {
    const Vector2 pivot = kind == Pickup::ScoreFlag ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f};
    return kit::SpriteOf(kit::Art().PickupPicture(kind), pivot,
                         kit::PixelsPerUnitFor(PickupArt::Height(kind), height));
}

std::unique_ptr<GameObject> StepObject(const char* name, MoveCode key) {
    auto step = GameObject::New(name);
    step->AddComponent<Step>().KeyToPress = key;
    // The generator dresses it with the theme's floor sprite.
    step->AddComponent<SpriteRenderer>().sortingOrder = kOrderStep;
    return step;
}

/// The block under the walking surface, which a thrown body lands on or bounces off.
void AddFloor(GameObject& step) {
    auto& floor = step.AddComponent<BoxCollider2D>();
    floor.size = {kDistance, kFloorDepth};
    floor.offset = {0.0f, -kFloorDepth * 0.5f};
}

Prefab WalkStep() {
    return Prefab("WalkStep", [] {
        auto step = StepObject("WalkStep", kMoveWalk);
        AddFloor(*step);
        return step;
    });
}

/// A hole: no floor to catch a body that failed to clear it.
Prefab JumpStep() {
    return Prefab("JumpStep", [] { return StepObject("JumpStep", kMoveJump); });
}

Prefab CrouchStep() {
    return Prefab("CrouchStep", [] {
        auto step = StepObject("CrouchStep", kMoveCrouch);
        AddFloor(*step);
        // First child: the overhead obstacle, dressed by the generator.
        GameObject& obstacle = step->CreateChild("Obstacle");
        obstacle.transform().localPosition = {0.0f, kObstacleClearance, 0.0f};
        obstacle.AddComponent<SpriteRenderer>().sortingOrder = kOrderObstacle;
        const float obstacleHeight = static_cast<float>(ThemeArt::kObstacleBottomY) / kStepPixelsPerUnit;
        auto& solid = obstacle.AddComponent<BoxCollider2D>();
        solid.size = {kDistance * 0.75f, obstacleHeight};
        solid.offset = {0.0f, obstacleHeight * 0.5f};
        // A body that walks or jumps into the obstacle is thrown back.
        GameObject& rebound = obstacle.CreateChild("Rebote");
        auto& area = rebound.AddComponent<BoxCollider2D>();
        area.isTrigger = true;
        area.size = {kDistance * 0.85f, obstacleHeight + 0.1f};
        area.offset = {0.0f, obstacleHeight * 0.5f - 0.05f};
        rebound.AddComponent<ObstáculoRebote>();
        return step;
    });
}

/// Pickups carry a weightless dynamic body: the player's body is static and moved by code, and only a
/// dynamic body takes part in trigger contacts.
void MakeTouchable(GameObject& object, float size) {
    auto& body = object.AddComponent<Rigidbody2D>();
    body.bodyType = BodyType::Dynamic;
    body.gravityScale = 0.0f;
    auto& area = object.AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    area.size = {size, size};
}

std::unique_ptr<GameObject> PickupObject(const char* name, const SpritePtr& sprite, float size, float y) {
    auto pickup = GameObject::New(name);
    pickup->transform().localPosition = {0.0f, y, 0.0f};
    auto& display = pickup->AddComponent<SpriteRenderer>();
    display.sprite = sprite;
    display.sortingOrder = kOrderPickup;
    MakeTouchable(*pickup, size);
    return pickup;
}

Prefab ClockTemplate(MatchKind kind) {
    SpritePtr sprite = PickupSprite(Pickup::Clock, kClockSize);
    return Prefab("Reloj", [sprite, kind] {
        auto clock = PickupObject("Reloj", sprite, kClockTouchSize, kPickupHeight + kPickupShift);
        AddKind<Clock, TutorialClock>(*clock, kind).Time = kClockSeconds;
        return clock;
    });
}

Prefab CoinTemplate(MatchKind kind) {
    SpritePtr sprite = PickupSprite(Pickup::Coin, kCoinSize);
    return Prefab("Moneda", [sprite, kind] {
        auto coin = PickupObject("Moneda", sprite, kCoinSize * 0.9f, kPickupHeight + kPickupShift);
        AddKind<Coin, TutorialCoin>(*coin, kind);
        return coin;
    });
}

/// The sack sits on its step; its coins, inside it, are taken with it, one each.
Prefab SackTemplate(MatchKind kind) {
    SpritePtr sprite = PickupSprite(Pickup::CoinSack, kSackSize);
    return Prefab("sacoMonedas", [sprite, kind] {
        auto sack = PickupObject("sacoMonedas", sprite, kSackSize, kSackSize * 0.5f + kSackShift);
        sack->AddComponent<CoinSack>();
        for (int i = 0; i < kSackCoins; ++i) {
            GameObject& coin = sack->CreateChild("SackCoin" + std::to_string(i + 1));
            coin.transform().localPosition = {0.08f * static_cast<float>(i - kSackCoins / 2), 0.0f, 0.0f};
            auto& area = coin.AddComponent<BoxCollider2D>();
            area.isTrigger = true;
            area.size = {kSackSize * 0.5f, kSackSize * 0.5f};
            AddKind<Coin, TutorialCoin>(coin, kind);
        }
        return sack;
    });
}

Prefab FlagTemplate() {
    SpritePtr sprite = PickupSprite(Pickup::ScoreFlag, kFlagHeight);
    return Prefab("scoreFlag", [sprite] {
        auto flag = GameObject::New("scoreFlag");
        flag->transform().localPosition = {kFlagOffsetX, 0.0f, 0.0f};
        auto& display = flag->AddComponent<SpriteRenderer>();
        display.sprite = sprite;
        display.sortingOrder = kOrderFlag;
        return flag;
    });
}

/// The generator shows one of the theme's decorations on it.
Prefab DecorationTemplate() {
    return Prefab("BackgroundObject", [] {
        auto decoration = GameObject::New("BackgroundObject");
        decoration->AddComponent<SpriteRenderer>().sortingOrder = kOrderDecoration;
        return decoration;
    });
}

}  // namespace

RushTuning RushRules() {
    RushTuning rush;
    // Each tier's share of jumps and crouches follows the growing weights (8 + 28 x min(1, s / 300)
    // against the walk's 60) at its start; its phrases give about one change of move in two on the
    // plateau. A jump is always followed by a walk inside a phrase, and no phrase ends on one.
    rush.tiers = {
        {0, {{"? ? w", 4}, {"? w w", 3}, {"w w u w", 1}, {"u w d d", 1}}},
        {100, {{"u w w", 5}, {"u w d d d", 4}, {"w ? w", 2}, {"w w ?", 2}, {"w w u w", 4}}},
        {200, {{"w w ?", 4}, {"u w d d", 2}, {"d d u w", 5}, {"w ? w", 1}, {"u w w", 4}}},
        {300, {{"d d d d u w", 4}, {"d d u w w", 1}, {"w u w", 5}, {"w w w u w", 3}}},
    };
    return rush;
}

void SetUpTrack(StepManager& generator, MatchKind kind) {
    generator.stepArray = {
        Escalon{WalkStep(), kMoveWalk, kWalkWeight, kWalkWeight, 0.0f},
        Escalon{JumpStep(), kMoveJump, kSpecialWeight, kSpecialMaxWeight, kSpecialIncrease},
        Escalon{CrouchStep(), kMoveCrouch, kSpecialWeight, kSpecialMaxWeight, kSpecialIncrease},
    };
    generator.puntosParaAumentar = kPointsPerIncrease;
    generator.StepWalk = WalkStep();
    generator.distance = kDistance;
    generator.height = kHeight;
    generator.Reloj = ClockTemplate(kind);
    generator.Moneda = CoinTemplate(kind);
    generator.sacoMonedas = SackTemplate(kind);
    generator.scoreFlag = FlagTemplate();
    generator.BackgroundObject = DecorationTemplate();
    generator.minVerticalRange = kDecorationHighest;
    generator.maxVerticalRange = kDecorationLowest;
    // Decorations shift a quarter of this away from a neighbouring hole.
    generator.stepWidth = kDistance;
    generator.rush = RushRules();
}

}  // namespace tw::game_scene
