// The controls page of the main menu, over the settings page: the match's four moves, two key buttons
// each, and a reset to the default keys.

#include <string>

#include "engine/FocusScope.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "frontend/ControlsPage.h"
#include "frontend/MenuManager.h"
#include "scenes/MainMenuBuilders.h"

namespace tw::main_menu {
namespace {

using namespace kit;
using Move = KeyBindings::Move;

// Fits two keys a row: the name ends at 370, the keys span 380 to 640 and 660 to 920, and 50 units
// remain on the right.
constexpr float kCardWidth = 970.0f;
constexpr float kFirstRow = 50.0f;
// Rows are 140 tall, so this leaves 30 between them.
constexpr float kRowStep = 170.0f;
constexpr Vector2 kNameSize{330.0f, 140.0f};
constexpr Vector2 kKeySize{260.0f, 140.0f};
constexpr Vector2 kResetSize{560.0f, 150.0f};

// `english` is the fallback caption and also part of the object names, such as "MoveWalk" and
// "KeyWalk1".
struct MoveRow {
    Move move;
    const char* key;
    const char* english;
};
// The order here sets both the rows on screen and the indices in `keyLabels`. The row count is
// repeated as a literal 4 in the height sum and the loop below.
constexpr MoveRow kRows[] = {
    {Move::walk, "controlsWalk", "Walk"},
    {Move::jump, "controlsJump", "Jump"},
    {Move::crouch, "controlsCrouch", "Crouch"},
    {Move::pause, "controlsPause", "Pause"},
};

}  // namespace

// Needs `menu.controlsButton` to be set already, since the opening click is bound to it here; the
// settings page must come first.
void BuildControlsPage(GameObject& canvas, MenuManager& menu) {
    GameObject& page = Element(canvas, "CONTROLS", Filling());
    // Over the settings page, which takes no touches while this is up.
    Image& shade = Picture(page, "Shade", Filling(-400), SolidArt(Color::white(), "white"), false);
    shade.color = kTypePlate;
    shade.raycastTarget = true;
    PageTitle(page, "controlsTitle", "Controls");
    Button& back = BackButton(page, "ControlsBack");

    // 50 + 4 * 170 = 730, and the card is 930 high. The last row ends at 700 and the reset button,
    // 30 above the bottom edge, starts at 750.
    const float rowsHeight = kFirstRow + 4 * kRowStep;
    const float height = rowsHeight + kResetSize.y + 50.0f;
    GameObject& card = Card(page, "ControlsCard", kCardWidth, height, -60.0f);
    auto& controls = page.AddComponent<ControlsPage>();
    controls.panel = &page;
    menu.controlsPage = &controls;

    // Runs on across rows without resetting: with two keys a row, the second jump key gets index
    // 3.
    int slot = 0;
    Button* firstKey = nullptr;
    for (int r = 0; r < 4; ++r) {
        const MoveRow& row = kRows[r];
        const float y = kFirstRow + r * kRowStep;
        Text& name = Label(card, std::string("Move") + row.english, FromTopLeft(40, y, kNameSize), row.english,
                           {52, FontStyle::Bold, kInk, TextAnchor::MiddleLeft});
        Fitted(name, 28, 52);
        Localize(name, row.key);
        for (int s = 0; s < KeyBindings::kSlots; ++s, ++slot) {
            const float x = 40.0f + kNameSize.x + 10.0f + s * (kKeySize.x + 20.0f);
            // A key's name needs no glyph: the caption takes the whole face.
            const ButtonFace face{ButtonColor::blue, Icon::settings, "", 44, 0.0f, {12.0f, 14.0f}};
            Button& key = CaptionButton(card, std::string("Key") + row.english + std::to_string(s + 1),
                                        FromTopLeft(x, y, kKeySize), face);
            // The face has to name an icon, so the unwanted one is switched off afterwards.
            IconOf(key).gameObject().SetActive(false);
            if (!firstKey) firstKey = &key;
            Text& caption = CaptionOf(key);
            Fitted(caption, 24, 44);
            controls.keyLabels[static_cast<size_t>(slot)] = &caption;
            const Ref<ControlsPage> c = &controls;
            const Ref<MenuManager> m = &menu;
            // Captured by value along with `s`, so each handler keeps its own move and slot after
            // the loop ends.
            const Move move = row.move;
            Bind(key, [c, m, move, s] {
                // Without the page the click does nothing, not even a sound; without the menu it
                // still works, silently.
                if (!c) return;
                if (m) m->buttonSound();
                c->Listen(move, s);
            });
        }
    }
    Button& reset = MenuButton(card, "ResetControls", AlongBottom(30, kResetSize), ButtonColor::orange,
                               Icon::arrowLeft, "controlsReset", "Default keys", 40);

    const Ref<ControlsPage> c = &controls;
    const Ref<MenuManager> m = &menu;
    Bind(reset, [c, m] {
        if (!c) return;
        if (m) m->buttonSound();
        c->ResetToDefaults();
    });
    Bind(back, [c, m] {
        if (!c) return;
        if (m) m->buttonSound();
        c->Close();
    });
    // This button lies outside the page, so it can open the page while that is inactive.
    Bind(*menu.controlsButton, [c, m] {
        if (!c) return;
        if (m) m->buttonSound();
        c->Open();
    });
    // Keys and controllers walk the page too; it opens on the first move's first key.
    auto& scope = page.AddComponent<FocusScope>();
    scope.modal = true;
    scope.firstSelected = firstKey;
    scope.holdsKeys = [c] { return c && c->holdsKeys(); };
    // Comes after the loop because every caption must be in `keyLabels` first.
    controls.Relabel();
    page.SetActive(false);
}

}  // namespace tw::main_menu
