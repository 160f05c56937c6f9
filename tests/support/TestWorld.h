#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Vector2.h"
#include "support/TempDataDir.h"

namespace tw::test {

/// The fixture of every scenario test: a headless engine on the virtual clock (1/60 s per frame), a
/// temporary data folder (also in TARNWHISTLE_DATA_DIR), the generator seeded with 12345, and helpers
/// to step frames, load scenes and inject touches and keys.
class TestWorld : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 12345;

    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *m_engine; }
    const std::string& dataDir() const { return m_dataDir->path(); }

    void Step(int frames = 1);
    /// Enough frames for at least `seconds` of virtual time.
    void StepSeconds(float seconds);
    /// Loads `name` now (between frames); fails the test when it is not registered.
    void LoadScene(const std::string& name);
    GameObject* Find(const std::string& name);
    /// Find, failing the test (by an exception) when the object is missing.
    GameObject& Get(const std::string& name);

    // Touches in pixels from the bottom-left; each is seen from the next frame on.
    void TouchDown(Vector2 position, int fingerId = 0);
    void TouchMove(Vector2 position, int fingerId = 0);
    void TouchUp(Vector2 position, int fingerId = 0);
    /// Down, one frame, up, one frame.
    void Tap(Vector2 position, int fingerId = 0);
    /// Down at `from`, moves over `frames` frames to `to`, up, one more frame.
    void Swipe(Vector2 from, Vector2 to, int frames = 4, int fingerId = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    /// Down, one frame, up, one frame.
    void PressKey(KeyCode key);

private:
    std::unique_ptr<TempDataDir> m_dataDir;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace tw::test
