#pragma once
// The pieces of the "MainMenu" scene, one builder per file: the scene and its state machines
// (MainMenuScene.cpp), the home and settings pages (MainMenuHome.cpp, MainMenuSettings.cpp), the
// missions, statistics and credits pages (MainMenuPages.cpp) and the modal panels
// (MainMenuPanels.cpp). The coin balance and the button helpers serve the "Shop" scene too.

#include <functional>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "scenes/SceneKit.h"

namespace tw {

class GameObject;
class MenuManager;
class MissionManager;

namespace main_menu {

constexpr Color kInk = Color::Hex(0x3A3355);
constexpr Color kRim = Color::Hex(0x5B45B5);
constexpr Color kMuted = Color::Hex(0x8A80A8);
constexpr Color kGold = Color::Hex(0xFFD54A);
constexpr Color kPlate{0.12f, 0.08f, 0.3f, 0.45f};
/// Under white type that stands on the sky: dark enough for it over a bright sun or moon.
constexpr Color kTypePlate{0.14f, 0.08f, 0.32f, 0.86f};
constexpr Color kWellFill = Color::Hex(0xF1ECFF);
constexpr Color kWellEdge = Color::Hex(0xDCD2FA);

/// Shows the record's coin balance; it follows the balance whenever it changes (a reward collected,
/// a return from a match).
class CoinBalance : public Component {
public:
    Ref<Text> label;

    void LateUpdate() override;

private:
    int m_shown = -1;
};

/// A caption button whose caption is the localized text of `key` (an empty key keeps `english`).
Button& MenuButton(GameObject& parent, const std::string& name, const kit::Place& place, ButtonColor color,
                   Icon icon, const std::string& key, const std::string& english, int captionSize = 52);

/// Runs `action` on each click.
void Bind(Button& button, std::function<void()> action);

/// A click that plays the button sound, then runs `action` on the menu (while the menu is there).
std::function<void()> WithSound(MenuManager& menu, void (MenuManager::*action)());

/// A full-canvas page object that the "Canvas" states move.
GameObject& Page(GameObject& canvas, const std::string& name);

/// A page's title on its ribbon, hanging from the top edge.
/// `width` leaves room for a back button beside the ribbon; a page without one may take a wider ribbon.
void PageTitle(GameObject& page, const std::string& key, const std::string& english, int width = 760);

/// The coin plate (top right): an icon and the balance.
GameObject& CoinPlate(GameObject& parent, const kit::Place& place);

/// The round back button at the page's top-left corner.
Button& BackButton(GameObject& page, const std::string& name);

/// The cream card that holds a page's content, centred under the title.
GameObject& Card(GameObject& page, const std::string& name, float width, float height, float y = -60.0f);

/// A modal panel: a shade over the page and a card that pops in on the "in" trigger of the root's
/// state machine and out on "out"; hidden at first, and the focus ring stays on the card while it is up.
struct PanelParts {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
};
PanelParts Panel(GameObject& canvas, const std::string& name, Vector2 size);

// The pages and panels. Each fills in its part of `menu`.
void BuildHomePage(GameObject& canvas, MenuManager& menu);
void BuildSettingsPage(GameObject& canvas, MenuManager& menu);
void BuildMissionsPage(GameObject& canvas, MenuManager& menu, MissionManager& missions);
void BuildStatsPage(GameObject& canvas, MenuManager& menu);
void BuildCreditsPage(GameObject& canvas, MenuManager& menu);
void BuildPanels(GameObject& canvas, MenuManager& menu);
/// The controls page, opened by the settings page's controls button.
void BuildControlsPage(GameObject& canvas, MenuManager& menu);
/// The home page's mode choice, daily climb and daily gift, and their panels (after the home page).
void BuildHomeModes(GameObject& canvas, MenuManager& menu);

/// A dot on the home page's missions button while a mission's reward waits to be collected.
void AddMissionsDot(Button& missions);

/// The six language flags, in language-index order (English, Spanish, Portuguese, French, German,
/// Italian), drawn at `width` x `height`.
ArtCache::Picture FlagArt(int index, int width, int height);

}  // namespace main_menu
}  // namespace tw
