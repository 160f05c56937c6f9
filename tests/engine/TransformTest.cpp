/*
 * Checks the arithmetic between local and world placement: composing through a parent, setting
 * world values on a child, and reparenting. The last suite turns angles into a matrix and back.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Matrix4.h"
#include "engine/Transform.h"

namespace tw {
namespace {

// Compares component by component, so 0 and 360 degrees would count as different angles.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Detached objects need no engine: placement is plain arithmetic.
TEST(Transform, WorldValuesComposeThroughParents) {
    auto root = GameObject::New("Root");
    root->transform().localPosition = {1.0f, 2.0f, 0.0f};
    root->transform().localEulerAngles = {0.0f, 0.0f, 90.0f};
    root->transform().localScale = {2.0f, 2.0f, 1.0f};
    GameObject& child = root->CreateChild("Child");
    child.transform().localPosition = {1.0f, 0.0f, 0.0f};
    child.transform().localEulerAngles = {0.0f, 0.0f, 30.0f};

    // The child's (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2) and moved by (1,
    // 2), giving (1, 4). The angles add up: 90 + 30 = 120.
    ExpectNear(child.transform().position(), {1.0f, 4.0f, 0.0f});
    ExpectNear(child.transform().eulerAngles(), {0.0f, 0.0f, 120.0f});
    ExpectNear(child.transform().lossyScale(), {2.0f, 2.0f, 1.0f});

    // The way back: (-1, 2) less the root's (1, 2) is (-2, 0), turned by -90 degrees (0, 2), and
    // halved (0, 1).
    child.transform().SetPosition({-1.0f, 2.0f, 0.0f});
    ExpectNear(child.transform().localPosition, {0.0f, 1.0f, 0.0f});
    child.transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
    // 45 - 90 is -45, which is stored as 315.
    ExpectNear(child.transform().localEulerAngles, {0.0f, 0.0f, 315.0f});
    const Vector3 world{3.0f, -7.0f, 0.5f};
    ExpectNear(child.transform().TransformPoint(child.transform().InverseTransformPoint(world)), world);
}

TEST(Transform, AddChildKeepsLocalOrWorldPlacement) {
    auto parent = GameObject::New("Parent");
    parent->transform().localPosition = {10.0f, 0.0f, 0.0f};
    parent->transform().localScale = {2.0f, 2.0f, 2.0f};

    auto local = GameObject::New("Local");
    local->transform().localPosition = {1.0f, 1.0f, 0.0f};
    GameObject& placedLocal = parent->AddChild(std::move(local));
    // Local values are kept, so the parent applies to them: 10 + 2 * 1 = 12 and 2 * 1 = 2.
    ExpectNear(placedLocal.transform().position(), {12.0f, 2.0f, 0.0f});

    auto world = GameObject::New("World");
    world->transform().localPosition = {1.0f, 1.0f, 0.0f};
    GameObject& placedWorld = parent->AddChild(std::move(world), true);
    ExpectNear(placedWorld.transform().position(), {1.0f, 1.0f, 0.0f});
    // Keeping the world placement means undoing the parent's scale of 2, hence one half.
    ExpectNear(placedWorld.transform().localScale, {0.5f, 0.5f, 0.5f});
}

// Euler angles read back from a matrix give the same rotation (not always the same numbers).
class EulerRoundTrip : public ::testing::TestWithParam<Vector3> {};

// Compares matrices because different angles can describe one rotation; with no translation and
// unit scale, the upper 3x3 part is the whole rotation.
TEST_P(EulerRoundTrip, GivesTheSameRotation) {
    const Matrix4 original = Matrix4::TRS({}, GetParam(), Vector3::one());
    const Matrix4 again = Matrix4::TRS({}, original.eulerAngles(), Vector3::one());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_NEAR(again.m[row][col], original.m[row][col], 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{0, 0, -45}, Vector3{30, 0, 0},
                                           Vector3{0, 120, 0}, Vector3{10, 20, 30}, Vector3{-60, 200, 75},
                                           Vector3{90, 0, 30}, Vector3{-90, 45, 0}));

}  // namespace
}  // namespace tw
