#pragma once
// A small match scene built in code, for the unit tests of the run components.
//
// MatchWorld::BuildMatch() creates, in this order (Start runs in creation order, so the match
// manager has loaded the stored high score before the track is laid):
//   "GameManager"        GameManager with two tiny generated themes ("Meadow", "Cavern")
//   "StepObjectsManager" StepObjectsManager (the generator gives it the theme's decorations)
//   "StepManager"        StepManager with templates for walk ('w', a floor collider), jump ('u', no
//                        floor) and crouch ('d', an obstacle first child with sprite and collider),
//                        and the Reloj, Moneda, sacoMonedas, scoreFlag and BackgroundObject templates
//   "Main Camera"        Camera + CameraPlayer (tag "MainCamera")
//   "Player"             tag "Player": static Rigidbody2D, BoxCollider2D, Animator, PlayerController;
//                        first child "Skin" with SpriteRenderer + Animator + ReskinAnimator
//   "InputManager"       InputManager (only with MatchOptions::input)
//   "Background"         BackgroundManager over a static layer of 3 displays and three layers of
//                        2 groups x 2 displays (only with MatchOptions::background)
// Inside tests `Step` is TestWorld::Step(frames): name the track's component `tw::Step`.
// Nothing has started after BuildMatch: tune fields, then StartMatch() runs the first frame (every
// Start, then the player's first request for a move at the end of that frame).
//
// Pickups carry a dynamic Rigidbody2D with gravity 0 and a trigger collider, so that the player's
// static body, moved along its arc by code, meets them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Bitmap.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "progression/ReskinAnimator.h"
#include "run/BackgroundManager.h"
#include "run/CameraPlayer.h"
#include "run/Clock.h"
#include "run/Coin.h"
#include "run/CoinSack.h"
#include "run/GameManager.h"
#include "run/InputManager.h"
#include "run/LevelSkin.h"
#include "run/PlayerController.h"
#include "run/Step.h"
#include "run/StepManager.h"
#include "run/StepObjectsManager.h"
#include "support/GameWorld.h"

namespace tw::test {

/// Which parts of the match scene BuildMatch makes.
struct MatchOptions {
    bool gameManager = true;
    /// "StepObjectsManager" and "StepManager".
    bool track = true;
    bool camera = true;
    bool player = true;
    bool input = false;
    bool background = false;
};

/// The geometry and tuning of the test match.
struct MatchTuning {
    static constexpr float kDistance = 1.6f;
    static constexpr float kHeight = 1.0f;
    static constexpr float kClockTime = 5.0f;
    static constexpr float kCameraSpeed = 2.0f;
    static constexpr float kInputMaxTime = 0.3f;
    /// Pickups and the sack end up this high above their step's floor.
    static constexpr float kPickupY = 0.5f;
    static constexpr float kFlagY = 0.8f;
    /// Coins inside the coin sack's template.
    static constexpr int kSackCoins = 3;
};

/// "base" followed by `i` (g++ 12 warns wrongly about a short literal + std::to_string).
inline std::string Numbered(const char* base, int i) {
    std::string name = base;
    name += std::to_string(i);
    return name;
}

/// An 8 x 8 generated picture, named so that failures read well.
inline std::shared_ptr<const Sprite> MakeTestSprite(const std::string& name) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(8, 8, name));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bitmap->SetPixel(x, y, Color::white());
    return Sprite::Create(bitmap, {}, {0.5f, 0.5f}, 8.0f, name);
}

/// A theme whose every sprite is named "<name>_<part>". Two static sprites, layers of 2, 1 and 3
/// sprites, and one decoration for each room size 1, 2 and 3.
inline LevelSkin MakeTestSkin(const std::string& name) {
    LevelSkin skin;
    skin.LevelName = name;
    auto s = [&](const std::string& part) { return MakeTestSprite(name + "_" + part); };
    skin.StaticBackground = {s("static0"), s("static1")};
    skin.Background3 = {s("b3_0"), s("b3_1")};
    skin.Background2 = {s("b2_0")};
    skin.Background1 = {s("b1_0"), s("b1_1"), s("b1_2")};
    skin.StepStep = s("StepStep");
    skin.StepFall = s("StepFall");
    skin.FallStep = s("FallStep");
    skin.FallFall = s("FallFall");
    skin.Plain = s("Plain");
    skin.UpObstacle = s("UpObstacle");
    for (int size = 1; size <= 3; ++size) {
        BackgroundObject bo;
        bo.sprite = s(Numbered("deco", size));
        bo.minRotRange = -10.0f * static_cast<float>(size);
        bo.maxRotRange = 10.0f * static_cast<float>(size);
        bo.stepSize = size;
        skin.backgroundObjects.push_back(bo);
    }
    return skin;
}

/// The templates of the track, as the scene data would give them.
struct MatchTemplates {
    static std::unique_ptr<GameObject> StepObject(const char* name, MoveCode key) {
        auto step = GameObject::New(name);
        step->AddComponent<Step>().KeyToPress = key;
        step->AddComponent<SpriteRenderer>();
        return step;
    }

    static Prefab Walk() {
        return Prefab("WalkStep", [] {
            auto step = StepObject("WalkStep", kMoveWalk);
            auto& floor = step->AddComponent<BoxCollider2D>();
            floor.size = {MatchTuning::kDistance, 0.25f};
            floor.offset = {0.0f, -0.125f};
            return step;
        });
    }
    static Prefab Jump() {
        return Prefab("JumpStep", [] { return StepObject("JumpStep", kMoveJump); });
    }
    static Prefab Crouch() {
        return Prefab("CrouchStep", [] {
            auto step = StepObject("CrouchStep", kMoveCrouch);
            GameObject& obstacle = step->CreateChild("Obstacle");
            obstacle.transform().localPosition = {0.0f, 0.9f, 0.0f};
            obstacle.AddComponent<SpriteRenderer>();
            auto& box = obstacle.AddComponent<BoxCollider2D>();
            box.size = {1.2f, 0.3f};
            box.offset = {0.0f, 0.15f};
            return step;
        });
    }

    /// A pickup body the static player can trigger: dynamic, weightless, with a trigger area.
    static void MakeTriggerBody(GameObject& object, Vector2 size) {
        auto& body = object.AddComponent<Rigidbody2D>();
        body.bodyType = BodyType::Dynamic;
        body.gravityScale = 0.0f;
        auto& area = object.AddComponent<BoxCollider2D>();
        area.isTrigger = true;
        area.size = size;
    }

    // The generator shifts a clock or coin 0.5 x height down and a sack 0.6 x height down; their
    // stored positions lift them back to kPickupY above the floor.
    static Prefab Reloj() {
        return Prefab("Reloj", [] {
            auto clock = GameObject::New("Reloj");
            clock->transform().localPosition = {0.0f, MatchTuning::kPickupY + 0.5f * MatchTuning::kHeight, 0.0f};
            clock->AddComponent<SpriteRenderer>().sprite = MakeTestSprite("clock");
            MakeTriggerBody(*clock, {0.5f, 0.5f});
            clock->AddComponent<Clock>().Time = MatchTuning::kClockTime;
            return clock;
        });
    }
    static Prefab Moneda() {
        return Prefab("Moneda", [] {
            auto coin = GameObject::New("Moneda");
            coin->transform().localPosition = {0.0f, MatchTuning::kPickupY + 0.5f * MatchTuning::kHeight, 0.0f};
            coin->AddComponent<SpriteRenderer>().sprite = MakeTestSprite("coin");
            MakeTriggerBody(*coin, {0.5f, 0.5f});
            coin->AddComponent<Coin>();
            return coin;
        });
    }
    /// The sack vanishes on a touch; the coins inside it pay one each. Their areas are the sack's own,
    /// so that the touch that takes the sack takes them too.
    static Prefab SacoMonedas() {
        return Prefab("sacoMonedas", [] {
            auto sack = GameObject::New("sacoMonedas");
            sack->transform().localPosition = {0.0f, MatchTuning::kPickupY + 0.6f * MatchTuning::kHeight, 0.0f};
            sack->AddComponent<SpriteRenderer>().sprite = MakeTestSprite("sack");
            MakeTriggerBody(*sack, {0.6f, 0.6f});
            sack->AddComponent<CoinSack>();
            for (int i = 0; i < MatchTuning::kSackCoins; ++i) {
                GameObject& coin = sack->CreateChild(Numbered("SackCoin", i));
                auto& area = coin.AddComponent<BoxCollider2D>();
                area.isTrigger = true;
                area.size = {0.6f, 0.6f};
                coin.AddComponent<Coin>();
            }
            return sack;
        });
    }
    static Prefab ScoreFlag() {
        return Prefab("scoreFlag", [] {
            auto flag = GameObject::New("scoreFlag");
            flag->transform().localPosition = {0.0f, MatchTuning::kFlagY, 0.0f};
            flag->AddComponent<SpriteRenderer>().sprite = MakeTestSprite("flag");
            return flag;
        });
    }
    static Prefab Decoration() {
        return Prefab("BackgroundObject", [] {
            auto deco = GameObject::New("BackgroundObject");
            deco->AddComponent<SpriteRenderer>();
            return deco;
        });
    }
};

/// GameWorld with the match scene of this file's header comment.
class MatchWorld : public GameWorld {
protected:
    std::vector<LevelSkin> skins{MakeTestSkin("Meadow"), MakeTestSkin("Cavern")};

    Ref<GameManager> gameManager;
    Ref<StepObjectsManager> stepObjects;
    Ref<StepManager> stepManager;
    Ref<CameraPlayer> cameraPlayer;
    Ref<PlayerController> player;
    Ref<ReskinAnimator> reskin;
    Ref<InputManager> input;
    Ref<BackgroundManager> background;

    static Scene& ActiveScene() { return SceneManager::GetActiveScene(); }

    /// Objects whose components need their fields before Awake are built switched off.
    template <class T>
    static T& AddBeforeAwake(GameObject& object, const std::function<void(T&)>& setup) {
        const bool wasActive = object.activeSelf();
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        setup(component);
        object.SetActive(wasActive);
        return component;
    }

    void BuildMatch(const MatchOptions& options = {}) {
        Scene& scene = ActiveScene();
        if (options.gameManager) {
            GameObject& o = scene.Create("GameManager");
            gameManager = AddBeforeAwake<GameManager>(o, [&](GameManager& gm) { gm.LevelSkins = skins; });
        }
        if (options.track) {
            stepObjects = scene.Create("StepObjectsManager").AddComponent<StepObjectsManager>();
            auto& gen = scene.Create("StepManager").AddComponent<StepManager>();
            gen.stepArray = {
                Escalon{MatchTemplates::Walk(), kMoveWalk, 60.0f, 60.0f, 0.0f},
                Escalon{MatchTemplates::Jump(), kMoveJump, 20.0f, 35.0f, 3.0f},
                Escalon{MatchTemplates::Crouch(), kMoveCrouch, 20.0f, 35.0f, 3.0f},
            };
            gen.puntosParaAumentar = 25;
            gen.StepWalk = MatchTemplates::Walk();
            gen.distance = MatchTuning::kDistance;
            gen.height = MatchTuning::kHeight;
            gen.Reloj = MatchTemplates::Reloj();
            gen.Moneda = MatchTemplates::Moneda();
            gen.sacoMonedas = MatchTemplates::SacoMonedas();
            gen.scoreFlag = MatchTemplates::ScoreFlag();
            gen.BackgroundObject = MatchTemplates::Decoration();
            stepManager = gen;
        }
        if (options.camera) {
            GameObject& cam = scene.Create("Main Camera");
            cam.SetTag("MainCamera");
            cam.transform().localPosition = {0.0f, 0.0f, -10.0f};
            cam.AddComponent<Camera>();
            auto& follow = cam.AddComponent<CameraPlayer>();
            follow.speed = MatchTuning::kCameraSpeed;
            cameraPlayer = follow;
        }
        if (options.player) {
            GameObject& p = scene.Create("Player");
            p.SetTag("Player");
            GameObject& skin = p.CreateChild("Skin");
            skin.AddComponent<SpriteRenderer>().sprite = MakeTestSprite("figure_0");
            skin.AddComponent<Animator>();
            reskin = skin.AddComponent<ReskinAnimator>();
            auto& body = p.AddComponent<Rigidbody2D>();
            body.bodyType = BodyType::Static;
            body.gravityScale = 0.0f;
            auto& box = p.AddComponent<BoxCollider2D>();
            box.size = {0.6f, 0.8f};
            box.offset = {0.0f, 0.4f};
            p.AddComponent<Animator>();
            auto& pc = p.AddComponent<PlayerController>();
            pc.Skin = Ref<GameObject>(skin);
            player = pc;
            if (gameManager) gameManager->playerController = player;
        }
        if (options.input) {
            auto& in = scene.Create("InputManager").AddComponent<InputManager>();
            in.maxTime = MatchTuning::kInputMaxTime;
            input = in;
        }
        if (options.background) {
            GameObject& bg = scene.Create("Background");
            GameObject& statics = bg.CreateChild("Static");
            for (int i = 0; i < 3; ++i) statics.CreateChild(Numbered("S", i)).AddComponent<SpriteRenderer>();
            for (const char* layer : {"Background3", "Background2", "Background1"}) {
                GameObject& l = bg.CreateChild(layer);
                for (int g = 0; g < 2; ++g) {
                    GameObject& group = l.CreateChild(Numbered("Group", g));
                    for (int j = 0; j < 2; ++j)
                        group.CreateChild(Numbered("D", j)).AddComponent<SpriteRenderer>();
                }
            }
            background = bg.AddComponent<BackgroundManager>();
        }
    }

    /// The first frame: every Start, then the player's first request for a move at the end of it.
    void StartMatch() { Step(); }

    /// Steps frames until the player's move arc has landed (and the frame after it), at most `limit`.
    void Land(int limit = 240) {
        for (int i = 0; i < limit && player && player->moving; ++i) Step();
        Step();
    }

    /// The step `k` links after the current one (0: the current step itself).
    Ref<tw::Step> Ahead(int k) const {
        Ref<tw::Step> s = stepManager->currentStep;
        for (int i = 0; i < k && s; ++i) s = s->nextStep;
        return s;
    }

    /// The live steps made by GenerateStep ("Step1", "Step2", ...), oldest first; the opening floor keeps
    /// its template's name ("WalkStep") and is left out.
    std::vector<tw::Step*> MadeSteps() const {
        std::vector<tw::Step*> made;
        for (const Ref<tw::Step>& s : stepManager->stepList)
            if (s && s->gameObject().name().rfind("Step", 0) == 0) made.push_back(s.get());
        return made;
    }

    static std::string SpriteNameOf(const GameObject& object) {
        const auto* r = object.GetComponent<SpriteRenderer>();
        return r && r->sprite ? r->sprite->name : std::string();
    }
};

}  // namespace tw::test
