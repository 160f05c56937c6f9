#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector2.h"

class b2Body;
class b2Fixture;
class b2World;

namespace tw {

class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;

/// The Box2D world of the running engine, made and hooked into its fixed physics step the first time a
/// Rigidbody2D or a collider wakes. Each step it brings the bodies up to date with their components
/// and with transforms moved by code, steps the world, writes moving bodies back to their transforms
/// and then delivers the trigger entries it collected during the step.
class PhysicsWorld {
public:
    static constexpr float kGravity = -9.81f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// The running engine's world, made on first use.
    static PhysicsWorld& Current();
    /// The running engine's world, or nullptr while nothing has needed one.
    static PhysicsWorld* Existing();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `seconds`.
    void Step(float seconds);

    /// Bodies in the world (one per object with a live Rigidbody2D or a collider of its own).
    int bodyCount() const;
    /// Inside Box2D's step, where nothing about bodies may change.
    bool locked() const;

    // Called by the components as they start and stop taking part.
    void Add(Rigidbody2D& rigidbody);
    void Remove(const Rigidbody2D& rigidbody);
    void Add(Collider2D& collider);
    void Remove(const Collider2D& collider);
    /// The body of a live Rigidbody2D with its settings applied now, or nullptr when it has none.
    b2Body* Body(const Rigidbody2D& rigidbody);

private:
    class ContactListener;

    struct BodyRecord {
        Ref<GameObject> object;
        const GameObject* key = nullptr;
        b2Body* body = nullptr;
        /// Empty for the static body of colliders that have no rigidbody.
        Ref<Rigidbody2D> rigidbody;
        /// The transform's placement as last matched with the body: a difference is a move made by code.
        Vector2 syncedPosition;
        float syncedAngle = 0.0f;
        /// The body's placement going into the step, to see whether the step moved it.
        Vector2 stepStartPosition;
        float stepStartAngle = 0.0f;
        float frozenX = 0.0f;
        float appliedMass = 0.0f;
        int fixtureCount = 0;
        bool massDirty = true;
    };

    struct ColliderRecord {
        Ref<Collider2D> collider;
        b2Fixture* fixture = nullptr;
        BodyRecord* owner = nullptr;
        /// The outline in the owner body's frame and the trigger flag the fixture was made with.
        std::vector<Vector2> outline;
        bool trigger = false;
    };

    struct TriggerEntry {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };

    explicit PhysicsWorld(Engine& engine);

    BodyRecord* FindBody(const GameObject& object);
    BodyRecord& EnsureBody(GameObject& object, Rigidbody2D* rigidbody);
    void DestroyBody(BodyRecord& record);
    void DropIfUnused(BodyRecord& record);
    void DetachFixture(ColliderRecord& record);
    void SyncCollider(ColliderRecord& record);
    void SyncBody(BodyRecord& record);
    void ApplyMass(BodyRecord& record, float mass);
    void WriteBack(BodyRecord& record);
    void DeliverTriggers();

    Engine* m_engine;
    std::unique_ptr<b2World> m_world;
    std::unique_ptr<ContactListener> m_listener;
    /// In creation order, so that every run builds (and solves) the world the same way.
    std::vector<std::unique_ptr<BodyRecord>> m_bodies;
    std::unordered_map<const GameObject*, BodyRecord*> m_bodyIndex;
    std::vector<std::unique_ptr<ColliderRecord>> m_colliders;
    std::vector<TriggerEntry> m_entries;
};

}  // namespace tw
