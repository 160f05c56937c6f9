/*
 * Lays out a static shop page under its own camera and canvas, and gives it one way out. The back
 * button and the Escape key both end in ShopExit::Back, which plays the click and asks the scene
 * loader for the main menu.
 */
#include "scenes/ShopScene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneLoader.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuBuilders.h"

namespace tw {
namespace {

using namespace kit;
using namespace main_menu;

/// The shop's way back: the back button and the back key return to the main menu, once.
class ShopExit : public Component {
public:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) Back();
    }

    void Back() {
        // Never reset, so further presses while the change is under way neither repeat the sound
        // nor request the menu again.
        if (m_leaving) return;
        m_leaving = true;
        if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
        SceneLoader::Change("MainMenu");
    }

private:
    bool m_leaving = false;
};

}  // namespace

void BuildShopScene(Scene& scene) {
    GameObject& eye = scene.Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
    eye.AddComponent<Camera>().backgroundColor = Color::Hex(0x2B2150);

    GameObject& canvas = RootCanvas(scene, "Canvas");
    // The negative inset carries the backdrop 400 units past each edge of the canvas.
    Image& sky = Picture(canvas, "Backdrop", Filling(-400), SolidArt(Color::Hex(0x4A3A8C), "shopSky"), false);
    sky.raycastTarget = false;
    GameObject& page = Page(canvas, "SHOP");
    PageTitle(page, "shopTitle", "Shop");
    CoinPlate(page, FromTopRight(30, 300, {300, 110}));

    GameObject& card = Card(page, "ShopCard", 900, 760, -40);
    Picture(card, "ShopIcon", AlongTop(70, {240, 240}), Art().IconGlyph(Icon::lock)).color = kGold;
    Text& note = Label(card, "ComingSoon", AlongTop(340, {780, 300}), "The shop opens soon. Come back later!",
                       {60, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    // A translation longer than the English line may shrink from 60 down to 34 to stay inside its
    // box.
    Fitted(note, 34, 60);
    Localize(note, "shopComingSoon");

    auto& exit = scene.Create("ShopExit").AddComponent<ShopExit>();
    const Ref<ShopExit> back = &exit;
    Button& button = MenuButton(page, "BackButton", AlongBottom(220, {560, 170}), ButtonColor::blue, Icon::arrowLeft,
                                "backButton", "Back", 60);
    // The button and the exit are separate objects, so the handler holds a Ref and checks it
    // before each call.
    Bind(button, [back] {
        if (back) back->Back();
    });

    // Without a loader the test stops at the first half and passes false.
    BuildSceneTransition(scene, SceneLoader::instance && SceneLoader::instance->IsLoadingScene());
}

}  // namespace tw
