#include <gtest/gtest.h>

#include "run/MatchFixture.h"

namespace tw::test {
namespace {

using CameraWorld = MatchWorld;

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraWorld, EasesTowardsTheStepAheadWithItsOffsets) {
    MatchOptions options;
    options.player = false;
    BuildMatch(options);
    StartMatch();
    ASSERT_EQ(cameraPlayer->target.get(), &Ahead(1)->gameObject());
    Transform& cam = cameraPlayer->transform();
    auto goal = [&] { return cameraPlayer->target->transform().position() + Vector3(1.36f, -1.75f, -10.0f); };

    const Vector3 before = cam.position();
    Step();
    const float share = MatchTuning::kCameraSpeed / 60.0f;
    ExpectNear(cam.position(), before + (goal() - before) * share, 1e-4f);

    // Each step made while advancing re-aims it at the new step ahead.
    stepManager->AdvanceStep(1);
    EXPECT_EQ(cameraPlayer->target.get(), &Ahead(1)->gameObject());
    StepSeconds(10.0f);
    ExpectNear(cam.position(), goal(), 1e-3f);

    // A share above one is clamped: the camera lands on the goal and stays there.
    cameraPlayer->speed = 1000.0f;
    stepManager->AdvanceStep(1);
    Step();
    ExpectNear(cam.position(), goal(), 1e-4f);
}

}  // namespace
}  // namespace tw::test
