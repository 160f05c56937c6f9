/*
 * Gives each test its own engine, data folder and seeded generator, then drives them by hand.
 * Input helpers only queue events, and nothing reacts until Step runs frames. Tap, Swipe and
 * PressKey therefore step between press and release. SetUp must run first, since stepping
 * dereferences the engine it creates.
 */
#include "support/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/EventSystem.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"

namespace tw::test {

void TestWorld::SetUp() {
    m_dataDir = std::make_unique<TempDataDir>();
    ::setenv("TARNWHISTLE_DATA_DIR", m_dataDir->path().c_str(), 1);
    Platform::SetDataFolder(m_dataDir->path());
    Random::Seed(kSeed);
    m_engine = std::make_unique<Engine>(Engine::Options{.headless = true, .fixedStep = 1.0 / 60.0});
    // Fingers of an earlier test's engine are not this one's.
    EventSystem::Reset();
}

void TestWorld::TearDown() {
    // The engine goes while its data folder still exists; the folder is deleted last.
    m_engine.reset();
    EventSystem::Reset();
    ::unsetenv("TARNWHISTLE_DATA_DIR");
    m_dataDir.reset();
}

void TestWorld::Step(int frames) { m_engine->RunFrames(frames); }

void TestWorld::StepSeconds(float seconds) {
    // Rounds up to whole frames, less a sliver for float error: 0.2f over 1/60 gives about
    // 12.0000002, which must stay 12 frames, not become 13.
    Step(static_cast<int>(std::ceil(seconds / m_engine->virtualStep() - 1e-6)));
}

void TestWorld::LoadScene(const std::string& name) {
    // A failed assertion returns from this helper only, so the calling test carries on.
    ASSERT_TRUE(SceneManager::LoadScene(name)) << "scene \"" << name << "\" is not registered";
}

GameObject* TestWorld::Find(const std::string& name) { return GameObject::Find(name); }

GameObject& TestWorld::Get(const std::string& name) {
    GameObject* found = Find(name);
    // Thrown, so that the test fails and the next one still runs.
    if (!found) throw std::runtime_error("no active object named \"" + name + "\"");
    return *found;
}

void TestWorld::TouchDown(Vector2 position, int fingerId) { Input::QueueTouch(fingerId, TouchPhase::Began, position); }

void TestWorld::TouchMove(Vector2 position, int fingerId) { Input::QueueTouch(fingerId, TouchPhase::Moved, position); }

void TestWorld::TouchUp(Vector2 position, int fingerId) { Input::QueueTouch(fingerId, TouchPhase::Ended, position); }

void TestWorld::Tap(Vector2 position, int fingerId) {
    TouchDown(position, fingerId);
    Step();
    TouchUp(position, fingerId);
    Step();
}

void TestWorld::Swipe(Vector2 from, Vector2 to, int frames, int fingerId) {
    TouchDown(from, fingerId);
    Step();
    // Counting from 1 makes the last move land on `to`: 4 frames visit 1/4, 1/2, 3/4 and 1. With 0
    // frames the loop and its division are skipped.
    for (int i = 1; i <= frames; ++i) {
        TouchMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), fingerId);
        Step();
    }
    TouchUp(to, fingerId);
    Step();
}

void TestWorld::KeyDown(KeyCode key) { Input::QueueKey(key, true); }

void TestWorld::KeyUp(KeyCode key) { Input::QueueKey(key, false); }

void TestWorld::PressKey(KeyCode key) {
    KeyDown(key);
    Step();
    KeyUp(key);
    Step();
}

}  // namespace tw::test
