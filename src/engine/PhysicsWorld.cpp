#include "engine/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/Assert.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Matrix4.h"
#include "engine/Rigidbody2D.h"

namespace tw {
namespace {

PhysicsWorld* g_world = nullptr;

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
// Far below anything a player could see, far above float noise: a shape that moved less than this
// relative to its body keeps its fixture (a new fixture would report its trigger entries again).
constexpr float kOutlineTolerance = 1e-4f;
constexpr float kFriction = 0.4f;

struct Pose {
    Vector2 position;
    float angleDegrees = 0.0f;
};

Pose ReadPose(const Transform& transform) { return {transform.position().xy(), transform.eulerAngles().z}; }

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

bool IsGoing(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

// An entry is not delivered to or about a collider that was switched off or destroyed since the step.
bool Gone(const Ref<Collider2D>& collider) {
    const Collider2D* c = collider.get();
    return !c || c->destroyPending() || !c->isActiveAndEnabled() || IsGoing(c->gameObject());
}

// The collider's outline in the frame of the owner's body. The body carries the owner's position and
// z rotation; scales and the placements of objects in between are baked into the shape. Built from
// local matrices and the owner's linear part only, so that far-off world coordinates cost no precision.
std::vector<Vector2> OutlineInBody(const Collider2D& collider, const GameObject& owner,
                                   float ownerAngleDegrees) {
    Matrix4 chain = Matrix4::Identity();
    for (const GameObject* o = &collider.gameObject(); o && o != &owner; o = o->parent())
        chain = o->transform().localMatrix() * chain;
    const Matrix4 ownerWorld = owner.transform().localToWorldMatrix();
    const float angle = -ownerAngleDegrees * kDegreesToRadians;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::vector<Vector2> outline;
    for (Vector2 point : collider.LocalOutline()) {
        const Vector3 world = ownerWorld.MultiplyVector(chain.MultiplyPoint(Vector3(point)));
        outline.push_back({c * world.x - s * world.y, s * world.x + c * world.y});
    }
    return outline;
}

bool SameOutline(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x - b[i].x) > kOutlineTolerance || std::abs(a[i].y - b[i].y) > kOutlineTolerance)
            return false;
    return true;
}

// Box2D welds points closer than its slop and rejects flat polygons; such a shape gets no fixture.
bool UsableOutline(const std::vector<Vector2>& outline) {
    if (outline.size() < 3 || outline.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    float twiceArea = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 p = outline[i];
        const Vector2 q = outline[(i + 1) % outline.size()];
        if ((q - p).magnitude() <= b2_linearSlop) return false;
        twiceArea += p.x * q.y - q.x * p.y;
    }
    return std::abs(twiceArea) * 0.5f > b2_linearSlop * b2_linearSlop;
}

}  // namespace

class PhysicsWorld::ContactListener : public b2ContactListener {
public:
    explicit ContactListener(std::vector<TriggerEntry>& entries) : m_entries(&entries) {}

    // Inside the step: only note the entry, nothing about the world may change here.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        auto* colliderA = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
        auto* colliderB = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
        if (colliderA && colliderB)
            m_entries->push_back({Ref<Collider2D>(colliderA), Ref<Collider2D>(colliderB)});
    }

private:
    std::vector<TriggerEntry>* m_entries;
};

PhysicsWorld& PhysicsWorld::Current() {
    if (PhysicsWorld* world = Existing()) return *world;
    Engine& engine = Engine::Current();
    // The engine's step function owns the world, so the world goes with the engine.
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
    g_world = world.get();
    engine.SetPhysicsStep([world](float seconds) { world->Step(seconds); });
    return *world;
}

PhysicsWorld* PhysicsWorld::Existing() {
    if (!g_world || !Engine::HasCurrent() || g_world->m_engine != &Engine::Current()) return nullptr;
    return g_world;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : m_engine(&engine),
      m_world(std::make_unique<b2World>(b2Vec2(0.0f, kGravity))),
      m_listener(std::make_unique<ContactListener>(m_entries)) {
    // A sleeping body would miss a trigger moved onto it by code; the game has few bodies.
    m_world->SetAllowSleeping(false);
    m_world->SetContactListener(m_listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    if (g_world == this) g_world = nullptr;
    m_world->SetContactListener(nullptr);
}

int PhysicsWorld::bodyCount() const { return m_world->GetBodyCount(); }

bool PhysicsWorld::locked() const { return m_world->IsLocked(); }

void PhysicsWorld::Step(float seconds) {
    // Index loops: bringing a collider up to date may make or drop bodies.
    for (size_t i = 0; i < m_colliders.size(); ++i) SyncCollider(*m_colliders[i]);
    for (size_t i = 0; i < m_bodies.size(); ++i) SyncBody(*m_bodies[i]);
    m_world->Step(seconds, kVelocityIterations, kPositionIterations);
    for (size_t i = 0; i < m_bodies.size(); ++i) WriteBack(*m_bodies[i]);
    DeliverTriggers();
}

void PhysicsWorld::Add(Rigidbody2D& rigidbody) {
    TW_ASSERT(!locked(), "a Rigidbody2D was switched on inside a Box2D callback");
    BodyRecord* existing = FindBody(rigidbody.gameObject());
    TW_ASSERT(!existing || !existing->rigidbody || existing->rigidbody.get() == &rigidbody,
              "a second Rigidbody2D was switched on on the same object");
    SyncBody(EnsureBody(rigidbody.gameObject(), &rigidbody));
}

void PhysicsWorld::Remove(const Rigidbody2D& rigidbody) {
    TW_ASSERT(!locked(), "a Rigidbody2D was switched off inside a Box2D callback");
    BodyRecord* record = FindBody(rigidbody.gameObject());
    if (!record || record->rigidbody.get() != &rigidbody) return;
    // Its colliders find their next body (a parent's rigidbody, or one of their own) at the next step.
    DestroyBody(*record);
}

void PhysicsWorld::Add(Collider2D& collider) {
    TW_ASSERT(!locked(), "a collider was switched on inside a Box2D callback");
    for (const auto& record : m_colliders)
        if (record->collider.get() == &collider) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = Ref<Collider2D>(collider);
    ColliderRecord& added = *record;
    m_colliders.push_back(std::move(record));
    SyncCollider(added);
}

void PhysicsWorld::Remove(const Collider2D& collider) {
    TW_ASSERT(!locked(), "a collider was switched off inside a Box2D callback");
    auto it = std::find_if(m_colliders.begin(), m_colliders.end(),
                           [&](const auto& record) { return record->collider.get() == &collider; });
    if (it == m_colliders.end()) return;
    std::unique_ptr<ColliderRecord> record = std::move(*it);
    m_colliders.erase(it);
    DetachFixture(*record);
}

b2Body* PhysicsWorld::Body(const Rigidbody2D& rigidbody) {
    BodyRecord* record = FindBody(rigidbody.gameObject());
    if (!record || record->rigidbody.get() != &rigidbody) return nullptr;
    TW_ASSERT(!locked(), "a Rigidbody2D was used inside a Box2D callback");
    SyncBody(*record);
    return record->body;
}

PhysicsWorld::BodyRecord* PhysicsWorld::FindBody(const GameObject& object) {
    auto it = m_bodyIndex.find(&object);
    return it == m_bodyIndex.end() ? nullptr : it->second;
}

PhysicsWorld::BodyRecord& PhysicsWorld::EnsureBody(GameObject& object, Rigidbody2D* rigidbody) {
    if (BodyRecord* record = FindBody(object)) {
        if (rigidbody) record->rigidbody = Ref<Rigidbody2D>(rigidbody);
        return *record;
    }
    auto record = std::make_unique<BodyRecord>();
    record->object = Ref<GameObject>(object);
    record->key = &object;
    if (rigidbody) record->rigidbody = Ref<Rigidbody2D>(rigidbody);
    const Pose pose = ReadPose(object.transform());
    b2BodyDef def;
    def.type = b2_staticBody;  // SyncBody applies the rigidbody's settings
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angleDegrees * kDegreesToRadians;
    record->body = m_world->CreateBody(&def);
    record->syncedPosition = pose.position;
    record->syncedAngle = pose.angleDegrees;
    BodyRecord& made = *record;
    m_bodyIndex[&object] = &made;
    m_bodies.push_back(std::move(record));
    return made;
}

void PhysicsWorld::DestroyBody(BodyRecord& record) {
    // Destroying the body destroys its fixtures.
    for (const auto& collider : m_colliders) {
        if (collider->owner != &record) continue;
        collider->fixture = nullptr;
        collider->owner = nullptr;
    }
    m_world->DestroyBody(record.body);
    m_bodyIndex.erase(record.key);
    auto it =
        std::find_if(m_bodies.begin(), m_bodies.end(), [&](const auto& r) { return r.get() == &record; });
    if (it != m_bodies.end()) m_bodies.erase(it);
}

void PhysicsWorld::DropIfUnused(BodyRecord& record) {
    if (record.rigidbody) return;
    for (const auto& collider : m_colliders)
        if (collider->owner == &record) return;
    DestroyBody(record);
}

void PhysicsWorld::DetachFixture(ColliderRecord& record) {
    BodyRecord* owner = record.owner;
    if (!owner) return;
    if (record.fixture) {
        owner->body->DestroyFixture(record.fixture);
        owner->massDirty = true;
    }
    record.fixture = nullptr;
    record.owner = nullptr;
    DropIfUnused(*owner);
}

void PhysicsWorld::SyncCollider(ColliderRecord& record) {
    Collider2D* collider = record.collider.get();
    TW_ASSERT(collider, "a collider was destroyed without leaving the physics world");
    Rigidbody2D* rigidbody = collider->attachedRigidbody();
    if (rigidbody) {
        // Only a rigidbody that has woken owns a body; until then the collider stands on its own.
        BodyRecord* its = FindBody(rigidbody->gameObject());
        if (!its || its->rigidbody.get() != rigidbody) rigidbody = nullptr;
    }
    GameObject& ownerObject = rigidbody ? rigidbody->gameObject() : collider->gameObject();
    const std::vector<Vector2> outline =
        OutlineInBody(*collider, ownerObject, ReadPose(ownerObject.transform()).angleDegrees);
    BodyRecord* current = FindBody(ownerObject);
    if (current && record.owner == current && record.trigger == collider->isTrigger &&
        SameOutline(record.outline, outline))
        return;

    DetachFixture(record);
    BodyRecord& owner = EnsureBody(ownerObject, nullptr);
    record.owner = &owner;
    record.outline = outline;
    record.trigger = collider->isTrigger;
    if (!UsableOutline(outline)) {
        Log::Warning("the collider on \"" + collider->gameObject().name() +
                     "\" has no area; it takes no part in physics");
        return;
    }
    std::vector<b2Vec2> points;
    for (Vector2 p : outline) points.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(points.data(), static_cast<int32>(points.size()));
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;  // ApplyMass rescales to the rigidbody's mass
    def.friction = kFriction;
    def.isSensor = collider->isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
    record.fixture = owner.body->CreateFixture(&def);
    owner.massDirty = true;
}

void PhysicsWorld::SyncBody(BodyRecord& record) {
    GameObject* object = record.object.get();
    TW_ASSERT(object, "a physics body outlived its object");
    b2Body& body = *record.body;
    Rigidbody2D* rigidbody = record.rigidbody.get();
    const b2BodyType type = rigidbody ? ToBox2D(rigidbody->bodyType) : b2_staticBody;
    if (body.GetType() != type) {
        body.SetType(type);
        record.massDirty = true;
    }
    if (rigidbody) {
        body.SetGravityScale(rigidbody->gravityScale);
        if (body.IsFixedRotation() != rigidbody->freezeRotation) {
            body.SetFixedRotation(rigidbody->freezeRotation);
            record.massDirty = true;
        }
        if (body.IsEnabled() != rigidbody->simulated) body.SetEnabled(rigidbody->simulated);
        if (record.massDirty || record.appliedMass != rigidbody->mass) ApplyMass(record, rigidbody->mass);
    }

    const Pose pose = ReadPose(object->transform());
    if (pose.position != record.syncedPosition || pose.angleDegrees != record.syncedAngle) {
        body.SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angleDegrees * kDegreesToRadians);
        record.syncedPosition = pose.position;
        record.syncedAngle = pose.angleDegrees;
    }
    if (rigidbody && rigidbody->freezePositionX && type != b2_staticBody) {
        record.frozenX = body.GetPosition().x;
        const b2Vec2 v = body.GetLinearVelocity();
        if (v.x != 0.0f) body.SetLinearVelocity(b2Vec2(0.0f, v.y));
    }
    record.stepStartPosition = {body.GetPosition().x, body.GetPosition().y};
    record.stepStartAngle = body.GetAngle();
}

void PhysicsWorld::ApplyMass(BodyRecord& record, float mass) {
    TW_ASSERT(mass > 0.0f, "Rigidbody2D::mass must be positive");
    record.appliedMass = mass;
    record.massDirty = false;
    b2Body& body = *record.body;
    if (body.GetType() != b2_dynamicBody) return;  // SetType marks it again when it turns dynamic
    // The shapes at density 1 give the centre and the spread of the mass; the rigidbody gives the amount.
    body.ResetMassData();
    b2MassData data;
    body.GetMassData(&data);
    const bool shaped = body.GetFixtureList() && data.mass > 0.0f;
    data.I = shaped ? data.I * (mass / data.mass) : 0.0f;
    data.mass = mass;
    body.SetMassData(&data);
}

void PhysicsWorld::WriteBack(BodyRecord& record) {
    Rigidbody2D* rigidbody = record.rigidbody.get();
    GameObject* object = record.object.get();
    if (!rigidbody || !object) return;
    b2Body& body = *record.body;
    if (body.GetType() == b2_staticBody || !body.IsEnabled()) return;
    if (rigidbody->freezePositionX) {
        // Contacts may have pushed it sideways during the step.
        const b2Vec2 p = body.GetPosition();
        if (p.x != record.frozenX) body.SetTransform(b2Vec2(record.frozenX, p.y), body.GetAngle());
        const b2Vec2 v = body.GetLinearVelocity();
        if (v.x != 0.0f) body.SetLinearVelocity(b2Vec2(0.0f, v.y));
    }
    const Vector2 position{body.GetPosition().x, body.GetPosition().y};
    const float angle = body.GetAngle();
    if (position == record.stepStartPosition && angle == record.stepStartAngle) return;
    Transform& transform = object->transform();
    transform.SetPosition({position.x, position.y, transform.position().z});
    if (angle != record.stepStartAngle) {
        const Vector3 euler = transform.eulerAngles();
        transform.SetEulerAngles({euler.x, euler.y, angle * kRadiansToDegrees});
    }
    const Pose written = ReadPose(transform);
    record.syncedPosition = written.position;
    record.syncedAngle = written.angleDegrees;
}

void PhysicsWorld::DeliverTriggers() {
    std::vector<TriggerEntry> entries;
    entries.swap(m_entries);
    for (const TriggerEntry& entry : entries) {
        if (Gone(entry.a) || Gone(entry.b)) continue;
        entry.a->gameObject().SendTriggerEnter2D(*entry.b);
        // The first side's hooks may have switched off or destroyed the second; a first side that
        // destroyed itself is still there until the end of the frame and is reported as usual.
        if (!entry.a || Gone(entry.b)) continue;
        entry.b->gameObject().SendTriggerEnter2D(*entry.a);
    }
}

}  // namespace tw
