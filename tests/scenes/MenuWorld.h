#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "frontend/MenuManager.h"
#include "frontend/SceneLoader.h"
#include "services/GamesServiceBackend.h"
#include "SceneWorld.h"

namespace tw::test {

/// A games service whose sign-in answers at once with a fixed outcome.
class FixedGamesService : public GamesServiceBackend {
public:
    explicit FixedGamesService(bool succeeds) : m_succeeds(succeeds) {}
    bool HasLocalPlayer() override { return true; }
    void Authenticate(std::function<void(bool)> done) override { done(m_succeeds); }

private:
    bool m_succeeds;
};

/// The game launched from its "Loading" scene, as a player starts it, up to the settled main menu;
/// touches are taps on the buttons' places on the screen.
class MenuWorld : public SceneWorld {
protected:
    void TearDown() override {
        SceneWorld::TearDown();
        GamesServiceBackend::Install(nullptr);
    }

    /// `signInSucceeds` false makes this launch's sign-in fail.
    void Launch(PhoneShape shape = {1080, 1920}, bool signInSucceeds = true, bool draw = false) {
        LaunchWith(std::make_shared<FixedGamesService>(signInSucceeds), shape, draw);
    }

    /// As a desktop player starts it: the offline games service, whose local player is signed in.
    void LaunchOffline(PhoneShape shape = {1080, 1920}) { LaunchWith(nullptr, shape, false); }

    void LaunchWith(std::shared_ptr<GamesServiceBackend> service, PhoneShape shape, bool draw) {
        GamesServiceBackend::Install(std::move(service));
        OpenScene("Loading", shape, draw);
        if (draw) engine().SetRenderer({});
        ASSERT_TRUE(StepUntil(InMenu)) << "the start-up never reached the main menu";
        Settle();
    }

    /// Waits out the curtain leaving the menu and the menu's entrance.
    void Settle() { StepSeconds(1.5f); }

    bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    static bool InScene(const std::string& name) {
        return SceneManager::ActiveSceneName() == name && SceneLoader::instance &&
               !SceneLoader::instance->IsLoadingScene();
    }
    static bool InMenu() { return InScene("MainMenu"); }

    MenuManager& Menu() { return *Get("MenuManager").GetComponent<MenuManager>(); }

    /// The ON/OFF word a settings toggle wears, after the frame's relabelling.
    static std::string StateOf(Button& toggle) {
        GameObject* tag = toggle.gameObject().FindChild("State");
        if (!tag || !tag->activeInHierarchy()) return "(no tag shown)";
        return tag->FindChild("StateText")->GetComponent<Text>()->text;
    }

    /// A finger tap on the middle of the button as it is on the screen.
    void Click(const Ref<Button>& button) {
        ASSERT_TRUE(button) << "no such button";
        const Vector2 c = RectTransform::Of(button->gameObject()).screenRect().center();
        Tap({c.x, Screen::height() - c.y});
    }
};

}  // namespace tw::test
