#pragma once
#include "engine/Prefs.h"
#include "save/ProgressManager.h"
#include "support/TestWorld.h"

namespace tw::test {

/// TestWorld plus a fresh run of the game's own state: the preferences read from the empty data
/// folder and a new progress manager, with the record loaded as after start-up unless the fixture
/// asks otherwise (tests of the load itself). Header-only so that the engine-level support library
/// does not depend on the save data.
class GameWorld : public TestWorld {
protected:
    explicit GameWorld(bool loadProgress = true) : m_loadProgress(loadProgress) {}

    void SetUp() override {
        TestWorld::SetUp();
        Prefs::Reload();
        ProgressManager::ResetInstance();
        if (m_loadProgress) ProgressManager::Instance().LoadProgress();
    }
    void TearDown() override {
        TestWorld::TearDown();
        ProgressManager::ResetInstance();
    }

private:
    bool m_loadProgress;
};

}  // namespace tw::test
