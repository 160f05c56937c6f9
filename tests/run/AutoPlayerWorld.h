#pragma once
#include "engine/EventSystem.h"
#include "engine/SceneManager.h"
#include "run/AutoPlayer.h"
#include "save/ProgressManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "support/GameWorld.h"

namespace tw::test {

/// The "Game" scene as `--autoplay` opens it: the long-lived objects, the bot beside them, then the
/// match.
class AutoPlayerWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        EventSystem::Reset();
        RegisterScenes();
        BuildPersistentObjects(SceneManager::PersistentScene());
        bot = Ref<AutoPlayer>(&SceneManager::PersistentScene().Create("AutoPlayer").AddComponent<AutoPlayer>());
    }
    void TearDown() override {
        GameWorld::TearDown();
        EventSystem::Reset();
    }

    /// Steps until the bot has asked the engine to quit, at most `maxFrames` frames.
    bool PlayUntilQuit(int maxFrames) {
        for (int frame = 0; frame < maxFrames && !engine().quitRequested(); ++frame) Step();
        return engine().quitRequested();
    }

    static const GameProgress& Record() { return ProgressManager::Instance().progress; }

    Ref<AutoPlayer> bot;
};

}  // namespace tw::test
