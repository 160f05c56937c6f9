// The missions, statistics and credits pages of the main menu.

#include <string>

#include "content/PickupArt.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/FocusScope.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "frontend/CreditsCenterer.h"
#include "frontend/LiveCaption.h"
#include "frontend/MenuManager.h"
#include "progression/MissionManager.h"
#include "progression/MissionSet.h"
#include "progression/StatisticInfo.h"
#include "progression/StatisticsRenderer.h"
#include "save/ProgressManager.h"
#include "scenes/MainMenuBuilders.h"

namespace tw::main_menu {
namespace {

using namespace kit;

// ---------------------------------------------------------------------------------------------------
// Missions.

constexpr float kSlotWidth = 960.0f, kSlotHeight = 300.0f;
// Distances from the page's top. The slots start at 390, 720 and 1050, and with a height of 300
// each leaves a gap of 30. The refresh button, its note and the coin balance are placed from 390 +
// 3 * 330 = 1380, so changing either number moves them too.
constexpr float kFirstSlot = 390.0f, kSlotStep = 330.0f;
// Whole pixels, because the bar's art is drawn at exactly this size; the layout casts them to
// float.
constexpr int kBarWidth = 560, kBarHeight = 46;
constexpr Color kDot = Color::Hex(0xE53935);

/// Whether a finished mission's reward waits to be collected.
bool RewardWaits() {
    GameProgress& record = ProgressManager::Instance().progress;
    // Slots are numbered from 1, the same numbers that BuildMissionSlot and redeemReward use.
    for (int n = 1; n <= 3; ++n) {
        const MissionSlot slot = MissionSlot::Of(record, n);
        // One uncollected reward is enough. With slot 1 finished and collected and slot 2 finished
        // but not collected, the loop passes slot 1 and returns true at slot 2.
        if (slot.completed != 0 && slot.redeemed == 0) return true;
    }
    return false;
}

/// Whether the day's swap of the missions has been used (it comes back with the next day's missions).
bool SwapUsed() { return ProgressManager::Instance().progress.MissionRefresh == 1; }

// Builds the card of mission n and gives its MissionSet pointers to the parts that change. The
// number n sets the card's place and the reward its button collects, so it has to match the slot
// number in the saved progress.
MissionSet& BuildMissionSlot(GameObject& page, int n, const Ref<MissionManager>& missions) {
    Image& card = Picture(page, "Mission" + std::to_string(n), AlongTop(kFirstSlot + (n - 1) * kSlotStep,
                                                                      {kSlotWidth, kSlotHeight}),
                          PanelArt(int(kSlotWidth), int(kSlotHeight)), false);
    GameObject& slot = card.gameObject();
    auto& set = slot.AddComponent<MissionSet>();
    set.missionNumber = n;
    set.mm = missions;

    // The text column ends at 50 + 600 = 650, and the reward group begins at 960 - 40 - 250 = 670,
    // so a long description shrinks to size 26 before it could reach the right column.
    Text& description = Label(slot, "Description", FromTopLeft(50, 40, {600, 140}), "",
                              {42, FontStyle::Bold, kInk, TextAnchor::MiddleLeft});
    Fitted(description, 26, 42);
    set.description = &description;

    GameObject& bar = Element(slot, "ProgressBar", FromTopLeft(50, 200, {float(kBarWidth), float(kBarHeight)}));
    // A corner radius of half the height makes the ends of the track fully round.
    Picture(bar, "Track", Filling(), WellArt(kBarWidth, kBarHeight, kBarHeight * 0.5f, kWellFill, kWellEdge, "missionBar"),
            false);
    // The fill is inset by 4 on every side, so its art is 8 smaller each way: 552 by 38 inside the
    // 560 by 46 track. If the bar's size changes, the two must keep this difference.
    Image& fill = Picture(bar, "Fill", Filling(4), PillArt(kBarWidth - 8, kBarHeight - 8, kGold, "missionFill"), false);
    fill.fillAmount = 0.0f;
    set.fill = &fill;
    // Added after the track and the fill, so the count is drawn on top of them.
    set.progress = &Label(bar, "Progress", Filling(), "0 / 0",
                          {32, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});

    // Right column: the reward while the mission runs, the redeem button once it is done, the done
    // mark once collected.
    GameObject& rewardGroup = Element(slot, "RewardGroup", FromTopRight(40, 60, {250, 180}));
    Picture(rewardGroup, "RewardCoin", FromTopLeft(0, 50, {80, 80}), Art().PickupPicture(Pickup::Coin));
    set.reward = &Label(rewardGroup, "Reward", FromTopLeft(90, 40, {160, 100}), "0",
                        {60, FontStyle::Bold, kInk, TextAnchor::MiddleLeft});

    // The caption is the reward amount, not a word; the word "Collect" is a separate label above
    // the button.
    ButtonFace face{ButtonColor::green, Icon::star, "0", 50};
    face.iconSize = 64.0f;
    face.iconInset = {24.0f, 36.0f};
    Button& redeem = CaptionButton(slot, "RedeemButton", FromTopRight(30, 110, {270, 150}), face);
    // Child 0 is the glyph (a coin here), child 1 the reward amount the panel writes.
    redeem.gameObject().GetChild(0).GetComponent<Image>()->sprite = SpriteOf(Art().PickupPicture(Pickup::Coin));
    // Has to be added after the button's own children: as a later child it leaves the glyph at
    // index 0 and the amount at index 1. The offset of -70 with a height of 60 puts it 10 above
    // the button's top edge.
    Text& collect = Label(redeem.gameObject(), "CollectText", AlongTop(-70, {270, 60}), "Collect",
                          {40, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
    Localize(collect, "collectButton");
    set.redeemButton = &redeem.gameObject();
    // The redeem button and the done mark share the right column with the reward group, so both
    // start switched off and only the running look shows at first.
    redeem.gameObject().SetActive(false);

    GameObject& done = Element(slot, "Completed", FromTopRight(40, 70, {250, 170}));
    Picture(done, "DoneStar", AlongTop(0, {100, 100}), Art().IconGlyph(Icon::star)).color = kGold;
    Localize(Label(done, "DoneText", AlongTop(100, {250, 70}), "Done!",
                   {44, FontStyle::Bold, kRim, TextAnchor::MiddleCenter}),
             "missionCompleted");
    done.SetActive(false);
    set.completed = &done;

    const Ref<MissionManager> mm = missions;
    // Captures the reference and the number by value, since the handler runs long after this
    // function has returned.
    Bind(redeem, [mm, n] {
        if (!mm) return;
        mm->redeemReward(n);
        // This function is not given the menu, so the handler looks it up by object name at the
        // moment of the press. If the object or its component is not found, the reward has still
        // been redeemed and just the sound is left out.
        if (GameObject* menu = Find("MenuManager"))
            if (auto* manager = menu->GetComponent<MenuManager>()) manager->collectButtonSound();
    });
    return set;
}

// ---------------------------------------------------------------------------------------------------
// Statistics.

struct StatRow {
    // The key finds the translation, and the English text is what the label is created with. The
    // table is matched to the renderer by position alone, so a row moved here without the same
    // move there would show its number under the wrong name. Too many rows would not compile, but
    // too few would leave null pointers for the page's loop to pass on.
    const char* key;
    const char* english;
};
/// In the renderer's row order.
constexpr StatRow kStatRows[StatisticsRenderer::kRows] = {
    {"statsGamesPlayed", "Games played"},
    {"statsTimePlayed", "Time played"},
    {"statsFavouriteCharacter", "Favourite character"},
    {"statsSteps", "Steps climbed"},
    {"statsJumps", "Jumps"},
    {"statsCrouches", "Crouches"},
    {"statsStepDeaths", "Falls on steps"},
    {"statsHoleDeaths", "Falls into holes"},
    {"statsObstacleDeaths", "Obstacle hits"},
    {"statsTimeDeaths", "Out of time"},
    {"statsMissionsCompleted", "Missions completed"},
    {"statsAllTimeCoins", "Coins earned"},
    {"statsPacksOpened", "Packs opened"},
};
// Also the distance one Up or Down press scrolls the list, so a press moves it by exactly one row.
constexpr float kRowHeight = 104.0f;
// The visible window of the list. The thirteen rows above need 13 * 104 = 1352, slightly more than
// 1340, which is why the list has to scroll.
constexpr float kListWidth = 920.0f, kListHeight = 1340.0f;

}  // namespace

// Fills in both managers: the menu gets the page and its buttons, and the mission manager gets its
// three slots.
void BuildMissionsPage(GameObject& canvas, MenuManager& menu, MissionManager& missions) {
    GameObject& page = Page(canvas, "MISSIONS");
    menu.MISSIONS = &page;
    PageTitle(page, "missionsTitle", "Daily missions");
    menu.missionsMenu = &BackButton(page, "MissionsBack");
    // On a plate of its own: the page stands on the sky, whose sun or moon may be right behind it.
    Image& plate = Picture(page, "NewEachDayPlate", AlongTop(246, {760, 88}),
                           PillArt(760, 88, kTypePlate, "subtitlePlate"), false);
    Localize(Fitted(Label(plate.gameObject(), "NewEachDay", Filling(10), "New missions every day",
                          {44, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter}),
                    28, 44),
             "missionsNewEachDay");

    const Ref<MissionManager> mm = &missions;
    // Each slot goes to the member with its own number, which is also the number its redeem button
    // passes to the manager.
    missions.Miss1 = &BuildMissionSlot(page, 1, mm);
    missions.Miss2 = &BuildMissionSlot(page, 2, mm);
    missions.Miss3 = &BuildMissionSlot(page, 3, mm);
    menu.mm = mm;

    // Starts at 1380 + 20 = 1400 and ends at 1570, 10 above the note's plate.
    menu.missionsAdButton = &MenuButton(page, "RefreshButton", AlongTop(kFirstSlot + 3 * kSlotStep + 20, {620, 170}),
                                        ButtonColor::orange, Icon::arrowRight, "missionsRefreshButton",
                                        "New missions", 56);
    // Once the day's swap is used the button greys (a press still says why) and a line says when it
    // comes back.
    Button& refresh = *menu.missionsAdButton;
    auto& grey = refresh.gameObject().AddComponent<DimWhile>();
    // The list is taken once, so an image added to the button after this loop would not be dimmed
    // with the others. The caption is a Text and not an Image, hence its own list below.
    for (Image* image : refresh.gameObject().GetComponentsInChildren<Image>(true)) grey.images.push_back(image);
    grey.texts = {&CaptionOf(refresh)};
    // The function itself is stored, not its result, so each call reads the current progress
    // record. Refresh comes last because it needs the images, the texts and this condition in
    // place.
    grey.dimmed = SwapUsed;
    grey.Refresh();
    Image& notePlate = Picture(page, "RefreshNote", AlongTop(kFirstSlot + 3 * kSlotStep + 200, {760, 80}),
                               PillArt(760, 80, kTypePlate, "refreshNotePlate"), false);
    Text& note = Label(notePlate.gameObject(), "RefreshNoteText", Filling(8), "New missions again tomorrow",
                       {40, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Fitted(note, 24, 40);
    Localize(note, "missionsRefreshUsed");
    // The component sits on the page and not on the plate it switches, so hiding the plate does
    // not switch off the component that has to show it again.
    auto& noteShown = page.AddComponent<ShownWhile>();
    noteShown.target = &notePlate.gameObject();
    noteShown.shown = SwapUsed;
    noteShown.Refresh();

    // The balance, so a collected reward is seen to land.
    CoinPlate(page, AlongTop(kFirstSlot + 3 * kSlotStep + 300, {320, 110}));

    const Ref<MenuManager> m = &menu;
    Bind(*menu.missionsMenu, [m] {
        if (m) m->mainMenuFromMissions();
    });
    Bind(*menu.missionsAdButton, [m] {
        if (!m) return;
        m->buttonSound();
        m->refreshMissionsButton();
    });
    // Pages are built hidden, and the menu reaches this one through the pointer stored at the top.
    page.SetActive(false);
}

void AddMissionsDot(Button& missions) {
    // Both home button columns give their buttons a fixed size, so sizeDelta is the real width
    // here. At 440 the dot starts at 396 and, being 52 wide, sticks out 8 past the right edge and
    // 14 above the top.
    const float width = RectTransform::Of(missions.gameObject()).sizeDelta().x;
    Image& dot = Picture(missions.gameObject(), "RewardDot", FromTopLeft(width - 44, -14, {52, 52}),
                         PillArt(52, 52, kDot, "rewardDot"), false);
    // On the button rather than on the dot, for the same reason as the refresh note's: the dot may
    // be inactive while the condition still has to be watched.
    auto& shown = missions.gameObject().AddComponent<ShownWhile>();
    shown.target = &dot.gameObject();
    shown.shown = RewardWaits;
    shown.Refresh();
}

void BuildStatsPage(GameObject& canvas, MenuManager& menu) {
    GameObject& page = Page(canvas, "STATS");
    menu.STATS = &page;
    PageTitle(page, "statisticsTitle", "Statistics");
    menu.statsBack = &BackButton(page, "StatsBack");

    // The extra 40 each way leaves a margin of 20 round the list's window, which the Filling(20)
    // below takes off again.
    GameObject& card = Card(page, "StatsCard", kListWidth + 40, kListHeight + 40, -110);
    // The window needs an image to catch touches and to give the mask its shape, so it gets a
    // fully transparent one.
    Image& viewport = Picture(card, "StatsView", Filling(20), SolidArt(Color(1, 1, 1, 0), "clear"), false);
    viewport.raycastTarget = true;  // a finger anywhere on the list drags it
    // Cuts off the rows that reach outside the window, without drawing the mask's own image.
    viewport.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    // Anchored across the window's top edge with the pivot at the top, so the content is as wide
    // as the window and its height extends downwards.
    GameObject& content = Element(viewport.gameObject(), "StatsContent",
                                  {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight * StatisticsRenderer::kRows}});
    menu.statsContent = &content;

    auto& renderer = page.AddComponent<StatisticsRenderer>();
    for (int i = 0; i < StatisticsRenderer::kRows; ++i) {
        // These are raw anchored positions, where down is negative, unlike the distances given to
        // AlongTop. Row 3 sits at -312.
        GameObject& row = Element(content, std::string("Row") + std::to_string(i),
                                  {{0, 1}, {1, 1}, {0.5f, 1}, {0, -i * kRowHeight}, {0, kRowHeight}});
        // Shades every second row. The shade ignores touches so that drags still land on the
        // window behind it.
        if (i % 2 == 1) {
            Image& shade = row.AddComponent<Image>();
            shade.sprite = SpriteOf(SolidArt(kWellFill, "statsRow"));
            shade.raycastTarget = false;
        }
        // The name takes the left 55 percent and the value the rest. In a row 920 wide the split
        // is at 506: the name runs from 24 to 506 and the value from 506 to 896. Taking the inset
        // off the width as well keeps each text on its own side.
        Text& name = Label(row, "Name", {{0, 0}, {0.55f, 1}, {0, 0.5f}, {24, 0}, {-24, 0}}, kStatRows[i].english,
                           {40, FontStyle::Bold, kInk, TextAnchor::MiddleLeft});
        Fitted(name, 26, 40);
        Localize(name, kStatRows[i].key);
        Text& value = Label(row, "Value", {{0.55f, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {-24, 0}}, "0",
                            {40, FontStyle::Bold, kRim, TextAnchor::MiddleRight});
        Fitted(value, 24, 40);
        auto& info = row.AddComponent<StatisticInfo>();
        info.value = &value;
        // The position in this list is the row's only identity for the renderer, so rows must be
        // added in table order.
        renderer.stats.push_back(&info);
    }
    // Sits on the same object as the touch-catching image, so drags on the window reach it.
    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = &RectTransform::Of(content);
    scroll.horizontal = false;
    scroll.vertical = true;
    renderer.scroll = &scroll;
    // Nothing in the list takes the ring: Up and Down past the back button scroll it a row at a time.
    auto& focus = page.AddComponent<FocusScope>();
    const Ref<ScrollRect> list = &scroll;
    // Left and Right fall through and do nothing. The list is checked first because the handler
    // holds only a reference to it.
    focus.onEdge = [list](FocusDirection direction) {
        if (!list) return;
        if (direction == FocusDirection::Up) list->ScrollBy({0, -kRowHeight});
        if (direction == FocusDirection::Down) list->ScrollBy({0, kRowHeight});
    };

    const Ref<MenuManager> m = &menu;
    Bind(*menu.statsBack, [m] {
        if (m) m->configMenuFromStats();
    });
    page.SetActive(false);
}

void BuildCreditsPage(GameObject& canvas, MenuManager& menu) {
    GameObject& page = Page(canvas, "CREDITS");
    menu.CREDITS = &page;
    PageTitle(page, "creditsTitle", "Credits");
    menu.backCredits = &BackButton(page, "CreditsBack");
    // Taller screens than the design's bring the area's top down, so the card sits lower, under the title.
    GameObject& area = Element(page, "CreditsArea", Filling());
    area.AddComponent<CreditsCenterer>();
    GameObject& card = Card(area, "CreditsCard", 900, 1200, -80);

    // Here names is the default text of the second line; its translation key is not stored but
    // made from key.
    struct Line {
        const char* key;
        const char* english;
        const char* names;
    };
    constexpr Line kLines[] = {
        {"creditsDesign", "Game design", "The Tarnwhistle team"},
        {"creditsProgramming", "Programming", "The Tarnwhistle team"},
        {"creditsArt", "Art", "Drawn by the game's own code"},
        {"creditsMusic", "Music and sound", "Synthesised by the game's own code"},
        {"creditsTranslation", "Translations", "The Tarnwhistle team and friends"},
    };
    // Distance from the card's top, moved on by 190 for each entry: 70 for the heading, 70 for the
    // names and a gap of 50. The five entries start at 60, 250, 440, 630 and 820.
    float y = 60.0f;
    for (const Line& line : kLines) {
        Localize(Label(card, std::string(line.key), AlongTop(y, {800, 70}), line.english,
                       {46, FontStyle::Bold, kRim, TextAnchor::MiddleCenter}),
                 line.key);
        // Serves as both the object's name and the translation key, so "creditsArt" gives
        // "creditsArtNames". A new entry in the table therefore brings two keys to translate.
        const std::string names = std::string(line.key) + "Names";
        Localize(Label(card, names, AlongTop(y + 70, {800, 70}), line.names,
                       {38, FontStyle::Normal, kInk, TextAnchor::MiddleCenter}),
                 names);
        y += 190.0f;
    }
    // After the loop y is 60 + 5 * 190 = 1010, so this line runs from 1030 to 1120 on a card 1200
    // high. A sixth entry would push it past the bottom edge unless the card grows.
    Localize(Label(card, "Thanks", AlongTop(y + 20, {800, 90}), "Thanks for playing!",
                   {54, FontStyle::Bold, Color::Hex(0xFF5C8D), TextAnchor::MiddleCenter}),
             "creditsThanks");

    const Ref<MenuManager> m = &menu;
    Bind(*menu.backCredits, [m] {
        if (m) m->configMenuFromCredits();
    });
    page.SetActive(false);
}

}  // namespace tw::main_menu
