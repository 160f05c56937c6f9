#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

struct TriggerSeen {
    std::string self;
    std::string other;
    const Collider2D* otherCollider;
    /// Where the other object's transform was when the entry arrived.
    float otherY;
    bool worldLocked;
    int frame;
};

/// Writes every trigger entry it gets to a shared log; `onEnter` lets a test act from inside the hook.
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<TriggerSeen>& log) : m_log(&log) {}

    std::function<void(TriggerLog&, Collider2D&)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        m_log->push_back({gameObject().name(), other.gameObject().name(), &other,
                          other.transform().position().y, PhysicsWorld::Current().locked(),
                          Time::frameCount()});
        if (onEnter) onEnter(*this, other);
    }

private:
    std::vector<TriggerSeen>* m_log;
};

class Physics : public TestWorld {
protected:
    static constexpr float kStep = 0.02f;

    GameObject& Make(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
        GameObject& object = parent ? parent->CreateChild(name) : SceneManager::GetActiveScene().Create(name);
        object.transform().localPosition = Vector3(at);
        return object;
    }
    Rigidbody2D& Body(GameObject& object, BodyType type = BodyType::Dynamic, float gravityScale = 1.0f) {
        auto& body = object.AddComponent<Rigidbody2D>();
        body.bodyType = type;
        body.gravityScale = gravityScale;
        return body;
    }
    BoxCollider2D& Box(GameObject& object, bool trigger = false, Vector2 size = {1.0f, 1.0f}) {
        auto& box = object.AddComponent<BoxCollider2D>();
        box.isTrigger = trigger;
        box.size = size;
        return box;
    }
    TriggerLog& Listen(GameObject& object) { return object.AddComponent<TriggerLog>(seen); }
    /// Frames for `seconds` of game time; returns the physics time they stepped.
    float Run(float seconds) {
        float stepped = 0.0f;
        const int frames = static_cast<int>(std::ceil(seconds / engine().virtualStep() - 1e-6));
        for (int i = 0; i < frames; ++i) {
            Step();
            stepped += static_cast<float>(engine().physicsStepsLastFrame()) * kStep;
        }
        return stepped;
    }
    std::vector<std::string> SeenBy(const std::string& self) const {
        std::vector<std::string> others;
        for (const TriggerSeen& s : seen)
            if (s.self == self) others.push_back(s.other);
        return others;
    }
    /// A fresh engine and scene for the next row of a table.
    void Restart() {
        TearDown();
        SetUp();
        seen.clear();
    }
    float Y(GameObject& object) const { return object.transform().position().y; }
    float X(GameObject& object) const { return object.transform().position().x; }

    std::vector<TriggerSeen> seen;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(Physics, WorldIsMadeWithTheFirstPhysicsComponentAndGoesWithItsEngine) {
    EXPECT_EQ(PhysicsWorld::Existing(), nullptr) << "a world outlived the previous test's engine";
    Make("Plain", {});
    Step();
    EXPECT_EQ(PhysicsWorld::Existing(), nullptr);
    Box(Make("Floor", {}));
    ASSERT_NE(PhysicsWorld::Existing(), nullptr);
    EXPECT_EQ(PhysicsWorld::Existing()->bodyCount(), 1);
}

TEST_F(Physics, DynamicBodyFallsAtItsGravityScale) {
    for (float scale : {1.0f, 0.0f, 2.0f, 6.0f}) {
        SCOPED_TRACE(scale);
        Restart();
        GameObject& ball = Make("Ball", {3.0f, 0.0f});
        Rigidbody2D& body = Body(ball, BodyType::Dynamic, scale);
        const float t = Run(1.0f);
        ASSERT_NEAR(t, 1.0f, kStep);
        const float g = PhysicsWorld::kGravity * scale;
        // Box2D moves by the already updated speed, a step ahead of the closed form (0.01 g after 1 s).
        EXPECT_NEAR(Y(ball), 0.5f * g * t * t, 0.03f * std::abs(g) * t * t + 1e-5f);
        EXPECT_NEAR(body.velocity().y, g * t, 1e-3f * std::abs(g) + 1e-5f);
        EXPECT_FLOAT_EQ(X(ball), 3.0f);
    }
}

TEST_F(Physics, ForcesAndImpulsesChangeVelocityByTheirAmountOverMass) {
    struct Case {
        const char* name;
        ForceMode mode;
        float mass;
        Vector2 push;
        Vector2 velocity;
    };
    const Case cases[] = {
        {"impulse", ForceMode::Impulse, 1.0f, {3.0f, 6.0f}, {3.0f, 6.0f}},
        {"impulse, heavier", ForceMode::Impulse, 2.0f, {3.0f, 6.0f}, {1.5f, 3.0f}},
        // A force lasts one step of 0.02 s.
        {"force", ForceMode::Force, 2.0f, {0.0f, 50.0f}, {0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameObject& crate = Make("Crate", {});
        Box(crate, false, {2.0f, 2.0f});  // its area must not change the mass it was given
        Rigidbody2D& body = Body(crate, BodyType::Dynamic, 0.0f);
        body.mass = c.mass;
        Step();
        body.AddForce(c.push, c.mode);
        const float t = Run(1.0f);
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4f);
        // An impulse moves the body for the whole second; a force's one step of speed-up counts less.
        const float lag = c.mode == ForceMode::Force ? kStep : 0.0f;
        EXPECT_NEAR(X(crate), c.velocity.x * (t - lag), 0.02f);
        EXPECT_NEAR(Y(crate), c.velocity.y * (t - lag), 0.02f);
    }
}

TEST_F(Physics, FrozenXStaysPutWhileYMoves) {
    // Frozen from the start: the sideways part of the throw is lost.
    GameObject& frozen = Make("Frozen", {0.0f, 0.0f});
    Rigidbody2D& frozenBody = Body(frozen, BodyType::Dynamic, 12.0f);
    frozenBody.freezePositionX = true;
    // Frozen in flight, the way a failed jump drops the player into the hole.
    GameObject& thrown = Make("Thrown", {10.0f, 0.0f});
    Rigidbody2D& thrownBody = Body(thrown, BodyType::Dynamic, 12.0f);
    Step();
    frozenBody.AddImpulse({4.59375f, 26.25f});
    thrownBody.AddImpulse({4.59375f, 26.25f});

    Run(0.2f);
    EXPECT_FLOAT_EQ(X(frozen), 0.0f);
    EXPECT_GT(Y(frozen), 1.0f);
    Run(0.27f);
    const float xAtFreeze = X(thrown);
    EXPECT_GT(xAtFreeze, 11.5f);
    thrownBody.freezePositionX = true;
    thrownBody.gravityScale *= 1.5f;
    Run(1.0f);
    EXPECT_FLOAT_EQ(X(thrown), xAtFreeze);
    EXPECT_LT(Y(thrown), -10.0f);
    EXPECT_FLOAT_EQ(thrownBody.velocity().x, 0.0f);
}

TEST_F(Physics, FrozenXHoldsAgainstASlope) {
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        Restart();
        GameObject& slope = Make("Slope", {0.0f, 0.0f});
        slope.transform().localEulerAngles = {0.0f, 0.0f, 30.0f};
        Box(slope, false, {6.0f, 0.5f});
        GameObject& player = Make("Player", {0.0f, 1.5f});
        Rigidbody2D& body = Body(player);
        body.freezePositionX = freeze;
        Box(player, false, {0.5f, 0.5f});
        Run(1.5f);
        if (freeze) {
            EXPECT_FLOAT_EQ(X(player), 0.0f);
            EXPECT_GT(Y(player), 0.0f);  // held on the slope, since it cannot slide down it
        } else {
            EXPECT_LT(X(player), -0.5f);
        }
    }
}

TEST_F(Physics, BodyTypeAndSimulationSwitchAtRunTime) {
    GameObject& player = Make("Player", {0.0f, 5.0f});
    Rigidbody2D& body = Body(player, BodyType::Static);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Y(player), 5.0f);

    body.bodyType = BodyType::Dynamic;
    Run(0.5f);
    const float fallSpeed = body.velocity().y;
    EXPECT_LT(fallSpeed, -4.0f);
    EXPECT_LT(Y(player), 4.0f);

    // Kinematic: no gravity, the speed it had carries it on.
    body.bodyType = BodyType::Kinematic;
    const float yKinematic = Y(player);
    const float t = Run(0.5f);
    EXPECT_FLOAT_EQ(body.velocity().y, fallSpeed);
    EXPECT_NEAR(Y(player), yKinematic + fallSpeed * t, 1e-3f);

    body.bodyType = BodyType::Static;
    EXPECT_EQ(body.velocity(), Vector2{});
    const float yStatic = Y(player);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Y(player), yStatic);

    body.bodyType = BodyType::Dynamic;
    body.simulated = false;
    Run(0.5f);
    EXPECT_FLOAT_EQ(Y(player), yStatic);
    body.simulated = true;
    Run(0.5f);
    EXPECT_LT(Y(player), yStatic - 0.5f);
}

TEST_F(Physics, TriggerEntryReachesBothObjectsOnceAfterTheStep) {
    GameObject& player = Make("Player", {0.0f, 3.0f});
    Body(player);
    BoxCollider2D& playerBox = Box(player);
    Listen(player);
    GameObject& coin = Make("Coin", {0.0f, 0.0f});
    BoxCollider2D& coinArea = Box(coin, true);
    Listen(coin);

    // It falls right through the area; note where its transform is at the end of the entry's frame.
    float yAtEntryFrame = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        if (yAtEntryFrame == 0.0f && !seen.empty()) yAtEntryFrame = Y(player);
    }
    ASSERT_LT(Y(player), -1.5f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_THAT(SeenBy("Player"), ElementsAre("Coin"));
    EXPECT_THAT(SeenBy("Coin"), ElementsAre("Player"));
    for (const TriggerSeen& s : seen) {
        EXPECT_FALSE(s.worldLocked);
        EXPECT_EQ(s.frame, seen[0].frame);
    }
    EXPECT_EQ(seen[0].self == "Player" ? seen[0].otherCollider : seen[1].otherCollider, &coinArea);
    EXPECT_EQ(seen[0].self == "Coin" ? seen[0].otherCollider : seen[1].otherCollider, &playerBox);
    // Delivered after the step: the transform already shows where the step took the player (inside
    // the step it would still be a step behind, about 0.13 higher at that speed).
    const TriggerSeen& byCoin = seen[0].self == "Coin" ? seen[0] : seen[1];
    EXPECT_FLOAT_EQ(byCoin.otherY, yAtEntryFrame);
    EXPECT_LT(byCoin.otherY, 1.0f);
}

TEST_F(Physics, SwitchedOffCollidersReportNothingUntilSwitchedOn) {
    enum class Off { TriggerCollider, TriggerObject, BodyCollider };
    for (Off off : {Off::TriggerCollider, Off::TriggerObject, Off::BodyCollider}) {
        SCOPED_TRACE(static_cast<int>(off));
        Restart();
        // A body already inside the area: switching the area on is what makes it enter.
        GameObject& player = Make("Player", {0.0f, 0.0f});
        Body(player, BodyType::Dynamic, 0.0f);
        BoxCollider2D& playerBox = Box(player);
        Listen(player);
        GameObject& clock = Make("Clock", {0.2f, 0.0f});
        BoxCollider2D& clockArea = Box(clock, true, {2.0f, 2.0f});
        Listen(clock);
        const std::function<void(bool)> set = [&](bool on) {
            if (off == Off::TriggerCollider) clockArea.SetEnabled(on);
            if (off == Off::TriggerObject) clock.SetActive(on);
            if (off == Off::BodyCollider) playerBox.SetEnabled(on);
        };
        set(false);
        Run(0.5f);
        EXPECT_THAT(seen, IsEmpty());

        set(true);
        Run(0.5f);
        EXPECT_THAT(SeenBy("Player"), ElementsAre("Clock"));
        EXPECT_THAT(SeenBy("Clock"), ElementsAre("Player"));
    }
}

TEST_F(Physics, DestroyingAnObjectInsideItsTriggerEntryIsSafe) {
    // The player falls into two areas at once; its first entry destroys it, so the entry still queued
    // for the other area is dropped.
    GameObject& player = Make("Player", {0.0f, 2.0f});
    Body(player);
    Box(player);
    Ref<GameObject> playerRef(player);
    Listen(player).onEnter = [](TriggerLog& self, Collider2D&) { Destroy(self.gameObject()); };
    for (const char* name : {"CoinA", "CoinB"}) {
        GameObject& coin = Make(name, {0.0f, 0.0f});
        Box(coin, true);
        Listen(coin);
    }

    Run(1.0f);
    EXPECT_FALSE(playerRef);
    EXPECT_EQ(SeenBy("Player").size(), 1u);
    EXPECT_EQ(SeenBy("CoinA").size() + SeenBy("CoinB").size(), 1u);
    EXPECT_EQ(PhysicsWorld::Current().bodyCount(), 2);
}

TEST_F(Physics, CodeMovedTransformsMoveTheirBodies) {
    // A static area moved by code over a resting body reports the entry.
    GameObject& player = Make("Player", {0.0f, 0.0f});
    Body(player, BodyType::Dynamic, 0.0f);
    Box(player);
    Listen(player);
    GameObject& coin = Make("Coin", {10.0f, 0.0f});
    Box(coin, true);
    Run(0.2f);
    EXPECT_THAT(seen, IsEmpty());
    coin.transform().localPosition = {0.5f, 0.0f, 0.0f};
    Run(0.1f);
    EXPECT_THAT(SeenBy("Player"), ElementsAre("Coin"));

    // A falling body put back up by code falls on from there, keeping its speed.
    GameObject& ball = Make("Ball", {20.0f, 0.0f});
    Rigidbody2D& ballBody = Body(ball);
    Run(0.5f);
    const float speed = ballBody.velocity().y;
    ball.transform().SetPosition({20.0f, 50.0f, 0.0f});
    Run(0.1f);
    EXPECT_GT(Y(ball), 49.0f);
    EXPECT_LT(Y(ball), 50.0f);
    EXPECT_LT(ballBody.velocity().y, speed);
}

TEST_F(Physics, SolidGroundHoldsABodyUntilItGoes) {
    enum class Gone { ColliderOff, ObjectInactive, ObjectDestroyed };
    for (Gone gone : {Gone::ColliderOff, Gone::ObjectInactive, Gone::ObjectDestroyed}) {
        SCOPED_TRACE(static_cast<int>(gone));
        Restart();
        GameObject& ground = Make("Step", {0.0f, 0.0f});
        BoxCollider2D& floor = Box(ground, false, {4.0f, 1.0f});
        GameObject& player = Make("Player", {0.0f, 2.0f});
        Body(player);
        Box(player);
        Run(1.0f);
        EXPECT_NEAR(Y(player), 1.0f, 0.03f);  // resting on top (plus Box2D's skin)
        EXPECT_EQ(PhysicsWorld::Current().bodyCount(), 2);

        if (gone == Gone::ColliderOff) floor.SetEnabled(false);
        if (gone == Gone::ObjectInactive) ground.SetActive(false);
        if (gone == Gone::ObjectDestroyed) Destroy(ground);
        Step();
        EXPECT_EQ(PhysicsWorld::Current().bodyCount(), 1);
        Run(1.0f);
        EXPECT_LT(Y(player), -2.0f);
    }
}

TEST_F(Physics, ColliderTakesItsObjectsWorldScaleAndOffset) {
    struct Case {
        const char* name;
        Vector3 parentScale;
        Vector3 ownScale;
        Vector2 offset;
        bool holds;
    };
    // A body dropped at x = 1.5 is held only by a floor that reaches past x = 1.
    const Case cases[] = {
        {"unit box", Vector3::one(), Vector3::one(), {}, false},
        {"own scale", Vector3::one(), {4.0f, 1.0f, 1.0f}, {}, true},
        {"parent scale", {4.0f, 1.0f, 1.0f}, Vector3::one(), {}, true},
        {"offset", Vector3::one(), Vector3::one(), {1.5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameObject& track = Make("Track", {0.0f, 0.0f});
        track.transform().localScale = c.parentScale;
        GameObject& step = Make("Step", {0.0f, 0.0f}, &track);
        step.transform().localScale = c.ownScale;
        Box(step).offset = c.offset;
        GameObject& player = Make("Player", {1.5f, 2.0f});
        Body(player);
        Box(player, false, {0.5f, 0.5f});
        Run(1.0f);
        if (c.holds)
            EXPECT_NEAR(Y(player), 0.75f, 0.03f);
        else
            EXPECT_LT(Y(player), -1.0f);
    }
}

TEST_F(Physics, ChildColliderIsPartOfItsParentsBody) {
    GameObject& ground = Make("Step", {0.0f, 0.0f});
    Box(ground, false, {4.0f, 1.0f});
    GameObject& player = Make("Player", {0.0f, 4.0f});
    Rigidbody2D& body = Body(player);
    GameObject& feet = Make("Feet", {0.0f, -2.0f}, &player);
    BoxCollider2D& feetBox = Box(feet);
    EXPECT_EQ(feetBox.attachedRigidbody(), &body);

    Run(1.5f);
    EXPECT_NEAR(Y(feet), 1.0f, 0.03f);
    EXPECT_NEAR(Y(player), 3.0f, 0.03f);
    EXPECT_EQ(PhysicsWorld::Current().bodyCount(), 2);  // the feet have no body of their own
}

TEST_F(Physics, FreezeRotationKeepsATippingBoxUpright) {
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        Restart();
        GameObject& ledge = Make("Ledge", {0.0f, 0.0f});
        Box(ledge);
        // Its centre is past the ledge's edge: it tips off unless it cannot turn.
        GameObject& crate = Make("Crate", {0.9f, 1.2f});
        Rigidbody2D& body = Body(crate);
        body.freezeRotation = freeze;
        Box(crate);
        Run(1.0f);
        const float angle = crate.transform().eulerAngles().z;
        if (freeze) {
            EXPECT_FLOAT_EQ(angle, 0.0f);
        } else {
            EXPECT_GT(std::abs(angle), 20.0f);
            EXPECT_LT(Y(crate), 0.0f);
        }
    }
}

TEST_F(Physics, ShapelessColliderTakesNoPart) {
    const bool quiet = tw::Log::SetQuiet(true);
    GameObject& ground = Make("Step", {0.0f, 0.0f});
    Box(ground, false, {4.0f, 0.0f});
    GameObject& player = Make("Player", {0.0f, 2.0f});
    Body(player);
    Box(player);
    Run(1.0f);
    tw::Log::SetQuiet(quiet);
    EXPECT_LT(Y(player), -1.0f);
}

}  // namespace
}  // namespace tw::test
