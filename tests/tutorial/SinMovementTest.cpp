#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "support/TestWorld.h"
#include "tutorial/SinMovement.h"

namespace tw::test {
namespace {

class SinMovementWorld : public TestWorld {};

TEST_F(SinMovementWorld, SwingsSixTenthsOfTheWayAlongItsAxisAndBackOncePerCycle) {
    struct Case {
        SinMovement::Axis axis;
        Vector3 direction;
    };
    for (const Case& c : {Case{SinMovement::Axis::X, {1, 0, 0}}, Case{SinMovement::Axis::Y, {0, 1, 0}},
                          Case{SinMovement::Axis::Z, {0, 0, 1}}}) {
        GameObject& hint = SceneManager::GetActiveScene().Create("Hint");
        const Vector3 placed{2, -3, 1};
        hint.transform().localPosition = placed;
        auto& bob = hint.AddComponent<SinMovement>();
        bob.axis = c.axis;
        Step();  // Start takes the placed position, and the first Update runs a frame
        EXPECT_FLOAT_EQ(bob.posicionA.x, placed.x);
        EXPECT_FLOAT_EQ(bob.posicionA.y, placed.y);

        // With the defaults (0.5 cycles a second, 0.8 units) the farthest point, 0.48 units out, comes
        // at one second; at two it is back where it was placed.
        auto along = [&] {
            const Vector3 d = hint.transform().localPosition - placed;
            return d.x * c.direction.x + d.y * c.direction.y + d.z * c.direction.z;
        };
        Step(59);
        EXPECT_NEAR(bob.tiempo, 1.0f, 1e-4f);
        EXPECT_NEAR(along(), 0.48f, 1e-3f) << static_cast<int>(c.axis);
        Step(60);
        EXPECT_NEAR(along(), 0.0f, 1e-3f) << static_cast<int>(c.axis);
        const Vector3 off = hint.transform().localPosition - placed - c.direction * along();
        EXPECT_NEAR(off.magnitude(), 0.0f, 1e-5f) << "it moves only along its axis";
        Destroy(hint);
        Step();
    }
}

}  // namespace
}  // namespace tw::test
