/*
 * Checks a tiled background layer against a camera that the tests place by hand. The fixture makes
 * the tagged camera, Make lays out a row of child tiles under a new layer, and each test steps
 * frames and then reads the layer's position, the tiles' positions and the indices of the
 * outermost tiles. The layer's fields are read only after a Step, because its start runs with the
 * first frame.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "run/ParallaxEffect.h"
#include "support/ReducedMotion.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

constexpr float kTile = 18.0f;

class ParallaxWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        camera = &SceneManager::GetActiveScene().Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
    }
    /// `count` tiles of width kTile side by side, centred on the origin.
    ParallaxEffect& Make(int count, float parallaxSpeed) {
        GameObject& layer = SceneManager::GetActiveScene().Create("Parallax");
        // Integer division puts tile count / 2 on the origin: 3 tiles stand at -18, 0 and 18,
        // while 6 run from -54 to 36.
        for (int i = 0; i < count; ++i)
            layer.CreateChild("tile" + std::to_string(i)).transform().localPosition = {(i - count / 2) * kTile, 0.0f, 0.0f};
        auto& parallax = layer.AddComponent<ParallaxEffect>();
        parallax.parallaxSpeed = parallaxSpeed;
        return parallax;
    }
    // The camera keeps z -10 while the layer stays at 0, so a recycled tile that took the camera's
    // depth would fail the z check.
    void MoveCamera(float x, float y = 0.0f) { camera->transform().SetPosition({x, y, -10.0f}); }
    static float TileX(const ParallaxEffect& p, int i) { return p.gameObject().GetChild(i).transform().position().x; }

    GameObject* camera = nullptr;
};

TEST_F(ParallaxWorld, StartTakesTheTileWidthTheCameraAndTheTiles) {
    for (int count : {3, 5, 6}) {
        ParallaxEffect& p = Make(count, 0.0f);
        Step();
        EXPECT_FLOAT_EQ(p.backgroundSize, kTile) << count << " tiles";
        EXPECT_EQ(p.target.get(), camera);
        ASSERT_EQ(p.layers.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(p.layers[1].get(), &p.gameObject().GetChild(1));
        EXPECT_EQ(p.leftIndex, 0);
        EXPECT_EQ(p.rightIndex, count - 1);
        // Each count needs a layer of its own; the Step lets the destruction finish before the
        // next one is made.
        Destroy(p.gameObject());
        Step();
    }
}

TEST_F(ParallaxWorld, FollowsTheCameraHeightAndAShareOfItsTravel) {
    MoveCamera(4.0f, 3.0f);
    ParallaxEffect& p = Make(5, 0.5f);
    Step();  // the first frame counts the travel from x 0
    EXPECT_FLOAT_EQ(p.transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(p.transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(p.lastTargetX, 4.0f);
    // Travel is counted from lastTargetX: (10 - 4) * 0.5 adds 3 to the 2 already there. The frame
    // after it has no travel and must add nothing.
    MoveCamera(10.0f, -1.0f);
    Step();
    EXPECT_FLOAT_EQ(p.transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(p.transform().position().y, -1.0f);
    Step();
    EXPECT_FLOAT_EQ(p.transform().position().x, 5.0f);
}

TEST_F(ParallaxWorld, RecyclesTheLeftTileWhenTheCameraNearsTheRightEnd) {
    ParallaxEffect& p = Make(3, 0.0f);  // tiles at -18, 0, 18
    Step();
    EXPECT_FLOAT_EQ(TileX(p, 0), -kTile);  // camera at 0 is not within the view zone of 18

    struct Case {
        float cameraX;
        int movedTile;
        float newX;
        int left, right;
    };
    // A tile moves once the camera passes the right end less 18. With the end at 18, camera 8.5 is
    // past 0, so tile 0 goes to 36; the next limit is then 18, which 26.5 passes. The fourth case
    // moves tile 0 again, after the indices have wrapped.
    const Case cases[] = {
        {8.5f, 0, 36.0f, 1, 0}, {26.5f, 1, 54.0f, 2, 1}, {44.5f, 2, 72.0f, 0, 2}, {62.5f, 0, 90.0f, 1, 0}};
    for (const Case& c : cases) {
        MoveCamera(c.cameraX, 2.0f);
        Step();
        const Vector3 tile = p.gameObject().GetChild(c.movedTile).transform().position();
        EXPECT_FLOAT_EQ(tile.x, c.newX) << "camera " << c.cameraX;
        EXPECT_FLOAT_EQ(tile.y, 2.0f);
        EXPECT_FLOAT_EQ(tile.z, 0.0f);
        EXPECT_EQ(p.leftIndex, c.left) << "camera " << c.cameraX;
        EXPECT_EQ(p.rightIndex, c.right) << "camera " << c.cameraX;
        Step();  // still outside the zone of the new right end: nothing more moves
        EXPECT_EQ(p.rightIndex, c.right);
    }
}

TEST_F(ParallaxWorld, ScrollLeftMirrorsAndItsIndicesWrapToTheLast) {
    MoveCamera(0.0f, 1.0f);
    ParallaxEffect& p = Make(3, 0.0f);
    Step();
    struct Case {
        int movedTile;
        float newX;
        int left, right;
    };
    const Case cases[] = {{2, -36.0f, 2, 1}, {1, -54.0f, 1, 0}, {0, -72.0f, 0, 2}};
    // No frame runs between these calls: the camera is still at 0, so an update could send a tile
    // back to the right.
    for (const Case& c : cases) {
        p.ScrollLeft();
        const Vector3 tile = p.gameObject().GetChild(c.movedTile).transform().position();
        EXPECT_FLOAT_EQ(tile.x, c.newX);
        EXPECT_FLOAT_EQ(tile.y, 1.0f);
        EXPECT_EQ(p.leftIndex, c.left);
        EXPECT_EQ(p.rightIndex, c.right);
    }
}

TEST_F(ParallaxWorld, HoldsStillOnTheScreenWithReducedMotion) {
    ReducedMotion reduced;
    ParallaxEffect& p = Make(5, 0.5f);
    Step();
    // At camera 75 a share of 0.5 would leave the layer at 37.5 and its right tile at 73.5, close
    // enough to recycle a tile.
    for (float x : {4.0f, 30.0f, 75.0f}) {
        MoveCamera(x);
        Step();
        // Where the camera goes the layer goes: no tile slides across the view, none is recycled.
        EXPECT_FLOAT_EQ(p.transform().position().x - x, 0.0f) << "camera at " << x;
        EXPECT_EQ(p.leftIndex, 0);
    }
}

}  // namespace
}  // namespace tw::test
