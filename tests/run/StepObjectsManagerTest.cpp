/*
 * Checks that the first StepObjectsManager made becomes the shared instance and later copies
 * remove themselves, and that its random draw picks only decorations that fit the room.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/SceneManager.h"
#include "run/StepObjectsManager.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class StepObjectsManagerWorld : public TestWorld {
protected:
    StepObjectsManager& Make(const std::string& name) {
        return SceneManager::GetActiveScene().Create(name).AddComponent<StepObjectsManager>();
    }
};

TEST_F(StepObjectsManagerWorld, FirstOneIsTheInstanceAndACopyDestroysItself) {
    StepObjectsManager& first = Make("First");
    Make("Second");
    // The copy is gone only after a frame has run.
    Step();
    EXPECT_EQ(StepObjectsManager::instance.get(), &first);
    EXPECT_EQ(Find("Second"), nullptr);

    Destroy(first.gameObject());
    Step();
    EXPECT_FALSE(StepObjectsManager::instance);
    StepObjectsManager& next = Make("Next");
    // No frame runs before this check: a new manager takes the free place as soon as the component
    // is added.
    EXPECT_EQ(StepObjectsManager::instance.get(), &next);
}

TEST_F(StepObjectsManagerWorld, RandomDecorationFitsTheRoomAndReachesEveryFittingOne) {
    StepObjectsManager& manager = Make("StepObjectsManager");
    manager.setObjects({{nullptr, 0, 0, 3}, {nullptr, 0, 0, 1}, {nullptr, 0, 0, 2}, {nullptr, 0, 0, 1}});
    // Of the sizes 3, 1, 2, 1, two fit room 1, three fit room 2 and all four fit room 3. Entries
    // are told apart by address, so both of size 1 must be drawn.
    const std::size_t fitting[] = {2, 3, 4};  // rooms 1, 2, 3
    for (int room = 1; room <= 3; ++room) {
        std::map<const BackgroundObject*, int> drawn;
        for (int k = 0; k < 400; ++k) {
            const BackgroundObject* bo = manager.getRandomBO(room);
            ASSERT_NE(bo, nullptr);
            EXPECT_LE(bo->stepSize, room);
            ++drawn[bo];
        }
        EXPECT_EQ(drawn.size(), fitting[room - 1]) << "room " << room;
    }
    manager.setObjects({{nullptr, 0, 0, 2}});
    // When nothing fits, the draw gives null, so a caller has to check for it.
    EXPECT_EQ(manager.getRandomBO(1), nullptr);
}

}  // namespace
}  // namespace tw::test
