// The home page's mode choice, daily climb and daily gift: a row under the home buttons (the mode Play
// plays, the daily climb with today's best and the days in a row), the gift button beside the settings
// button and the gift card.

#include <string>

#include "engine/FocusScope.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "frontend/MenuManager.h"
#include "scenes/HomeModes.h"
#include "scenes/MainMenuBuilders.h"

namespace tw::main_menu {
namespace {

using namespace kit;

// Two of these side by side fill 880 of the 920-wide HomeButtons element and leave a gap of 40
// between them.
constexpr Vector2 kRowButton{440.0f, 150.0f};

}  // namespace

// Must run after BuildHomePage: it dereferences menu.HOME, that page's HomeButtons child and
// menu.play without checking them. It adds the HomeModes component to the home page and hands it
// the texts, buttons and panel built below.
void BuildHomeModes(GameObject& canvas, MenuManager& menu) {
    GameObject& home = *menu.HOME;
    GameObject& buttons = *home.FindChild("HomeButtons");
    HomeModes& modes = home.AddComponent<HomeModes>();
    modes.menu = &menu;
    // The press handlers outlive this function, so they capture this reference by value and test
    // it before each call.
    const Ref<HomeModes> m = &modes;

    // Play plays the chosen mode: the setup is set before the menu's own press loads the match.
    menu.play->onClick.insert(menu.play->onClick.begin(), [] { MatchSetup::Next() = {HomeModes::ChosenMode(), 0u, ""}; });

    // The row starts at 700 because the Missions and Shop buttons start at 500 and are 170 high,
    // which leaves a gap of 30.
    Button& mode = MenuButton(buttons, "ModeButton", FromTopLeft(0, 700, kRowButton), ButtonColor::purple,
                              Icon::arrowRight, "", "Mode: Classic", 46);
    modes.modeName = &CaptionOf(mode);
    Bind(mode, [m] {
        if (m) m->SwitchMode();
    });
    Button& daily = MenuButton(buttons, "DailyButton", FromTopRight(0, 700, kRowButton), ButtonColor::orange,
                               Icon::play, "modeDaily", "Daily climb", 46);
    Bind(daily, [m] {
        if (m) m->PlayDaily();
    });
    // The buttons above end at 700 + 150 = 850, so 870 leaves 20 between them and the plate. Its
    // two texts are 430 wide and inset by 20, so they stay 20 apart in the middle.
    Image& plate = Picture(buttons, "DailyPlate", FromTopLeft(0, 870, {920, 90}),
                           PillArt(920, 90, kTypePlate, "dailyPlate"), false);
    const TextLook small{40, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter};
    modes.dailyBest = &Fitted(Label(plate.gameObject(), "DailyBest", FromTopLeft(20, 10, {430, 70}), "Today's best: 0", small), 22, 40);
    modes.dailyRow = &Fitted(Label(plate.gameObject(), "DailyRow", FromTopRight(20, 10, {430, 70}), "Days in a row: 0", small), 22, 40);

    // It hangs on the page, not on HomeButtons, to share the settings button's coordinates: that
    // one starts at 40 and is 150 wide, so 210 leaves 20 between them.
    Button& gift = RoundButton(home, "GiftButton", FromTopLeft(210, 30, {150, 150}), ButtonColor::orange, Icon::star);
    Bind(gift, [m] {
        if (m) m->OpenGift();
    });
    Image& badge = Picture(gift.gameObject(), "GiftBadge", FromTopRight(0, 0, {48, 48}), PillArt(48, 48, kGold, "giftBadge"), false);
    modes.giftBadge = &badge.gameObject();

    {
        // Panel returns with its shade and card switched off, while the root stays active because
        // it carries the animator that answers the "in" and "out" triggers.
        PanelParts p = Panel(canvas, "GiftPanel", {900, 860});
        modes.giftPanel = p.root;
        Text& title = Label(*p.card, "GiftTitle", AlongTop(50, {800, 110}), "Daily gift",
                            {62, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
        Localize(Fitted(title, 34, 62), "giftTitle");
        // Unlike the title, the day and the reward are not localized here. HomeModes gets pointers
        // to both texts.
        modes.giftDay = &Fitted(Label(*p.card, "GiftDay", AlongTop(190, {800, 90}), "Day 1 / 7",
                                      {52, FontStyle::Bold, kInk, TextAnchor::MiddleCenter}), 30, 52);
        modes.giftReward = &Fitted(Label(*p.card, "GiftReward", AlongTop(300, {800, 180}), "+50 coins",
                                         {66, FontStyle::Bold, kInk, TextAnchor::MiddleCenter}), 30, 66);
        Button& collect = MenuButton(*p.card, "GiftCollect", AlongBottom(220, {520, 150}), ButtonColor::green,
                                     Icon::star, "", "Collect", 56);
        modes.giftCollect = &collect;
        Bind(collect, [m] {
            if (m) m->CollectGift();
        });
        Button& close = RoundButton(*p.card, "GiftClose", AlongBottom(50, {140, 140}), ButtonColor::grey, Icon::close);
        modes.giftClose = &close;
        Bind(close, [m] {
            if (m) m->CloseGift();
        });
        // Panel has already put a FocusScope on the card, so this lookup finds it.
        p.card->GetComponent<FocusScope>()->firstSelected = &collect;
        // Both buttons start locked, like the answers of the other panels, and nothing in this
        // function unlocks them. Code that opens the panel has to set interactable again through
        // the stored pointers before a press can count.
        collect.interactable = false;
        close.interactable = false;
    }
}

}  // namespace tw::main_menu
