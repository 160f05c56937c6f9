#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "scenes/PersistentObjects.h"
#include "run/MoveCode.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "support/GameWorld.h"

namespace tw::test {

/// A phone's screen in pixels, portrait.
struct PhoneShape {
    int width;
    int height;
};

inline std::string Describe(const PhoneShape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}
inline void PrintTo(const PhoneShape& shape, std::ostream* out) { *out << Describe(shape); }

/// The phone shapes every screen is laid out for.
inline const std::vector<PhoneShape> kPhoneShapes{{1080, 1920}, {1080, 2160}, {1536, 2048}, {1200, 2000}};
/// Names a test run at a phone shape after the shape ("1080x1920").
inline std::string ShapeName(const ::testing::TestParamInfo<PhoneShape>& info) { return Describe(info.param); }

/// A registered scene opened as a launch opens it (the persistent objects first) at one phone shape,
/// drawn offscreen or, without `draw`, with only the screen's size set.
class SceneWorld : public GameWorld {
protected:
    void OpenScene(const std::string& name, PhoneShape shape, bool draw) {
        EventSystem::Reset();
        if (draw) {
            renderer = Renderer::CreateOffscreen(shape.width, shape.height);
            ASSERT_NE(renderer, nullptr);
            renderer->Install(engine());
        } else {
            Screen::SetSize(shape.width, shape.height);
        }
        RegisterScenes();
        BuildPersistentObjects(SceneManager::PersistentScene());
        LoadScene(name);
    }
    void TearDown() override {
        GameWorld::TearDown();
        renderer.reset();
        EventSystem::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    /// The middle of an element as a finger touches it (pixels from the bottom-left).
    Vector2 TouchPointOf(const std::string& name) {
        const Vector2 c = RectTransform::Of(Get(name)).screenRect().center();
        return {c.x, Screen::height() - c.y};
    }

    /// The finger gesture of a move, over the middle of the screen: a tap, or a quick vertical flick
    /// (a tenth of the screen in three frames). Returns after the frame that saw the finger lift.
    void Gesture(MoveCode move) {
        const Vector2 at{Screen::width() * 0.5f, Screen::height() * 0.45f};
        const Vector2 reach{0.0f, Screen::height() * 0.1f};
        if (move == kMoveJump)
            Swipe(at, at + reach, 3);
        else if (move == kMoveCrouch)
            Swipe(at, at - reach, 3);
        else
            Tap(at);
    }

    std::unique_ptr<Renderer> renderer;
};

}  // namespace tw::test
