// The settings page of the main menu: statistics and credits, the language chooser's button with the
// current flag, the games-service sign-in, the music and sound toggles, the tutorial, the games
// service's screens and the outbound links.

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "frontend/FlagImage.h"
#include "frontend/MenuManager.h"
#include "scenes/MainMenuBuilders.h"

namespace tw::main_menu {
namespace {

using namespace kit;

// Two columns fill the 970-wide card exactly: 25 inset + 450 button + 20 gap + 450 button + 25
// inset = 970. A wider button or inset eats into the middle gap unless the card in
// BuildSettingsPage grows too.
constexpr Vector2 kButtonSize{450.0f, 150.0f};
constexpr float kColumnInset = 25.0f;
constexpr float kFirstRow = 50.0f;
// A row is 150 tall, so a step of 178 leaves 28 between rows. The sixth row starts at 50 + 5 * 178
// = 940 and ends at 1090, just inside the card's 1110; a seventh would need a taller card.
constexpr float kRowStep = 178.0f;

// Rows count from 0 at the top. Column 0 is measured from the card's left edge and every other
// value from its right edge, so a third column would land on top of the second.
Place Cell(int row, int column) {
    const float y = kFirstRow + row * kRowStep;
    return column == 0 ? FromTopLeft(kColumnInset, y, kButtonSize) : FromTopRight(kColumnInset, y, kButtonSize);
}

}  // namespace

// Stores each control in the menu's fields first, then dresses and binds the buttons through those
// same fields, so the order of the blocks matters.
void BuildSettingsPage(GameObject& canvas, MenuManager& menu) {
    GameObject& page = Page(canvas, "SETTINGS");
    menu.SETTINGS = &page;
    PageTitle(page, "settingsTitle", "Settings");
    menu.optionsBack = &BackButton(page, "SettingsBack");
    GameObject& card = Card(page, "SettingsCard", 970, 1110, -100);

    // `field` points at the MenuManager member that receives the finished button, which lets one
    // loop fill them all.
    struct Entry {
        Ref<Button>* field;
        const char* name;
        int row, column;
        ButtonColor color;
        Icon icon;
        const char* key;
        const char* english;
    };
    // Holds addresses inside this particular `menu`, so the table must stay a local and not become
    // static.
    const Entry entries[] = {
        {&menu.stats, "StatisticsButton", 0, 0, ButtonColor::purple, Icon::star, "statisticsButton", "Statistics"},
        {&menu.credits, "CreditsButton", 0, 1, ButtonColor::purple, Icon::album, "creditsButton", "Credits"},
        {&menu.languageButton, "LanguageButton", 1, 0, ButtonColor::blue, Icon::settings, "languageButton",
         "Language"},
        {&menu.signIn, "SignInButton", 1, 1, ButtonColor::green, Icon::play, "signInButton", "Sign in"},
        {&menu.muteMusic, "MusicButton", 2, 0, ButtonColor::orange, Icon::musicOn, "musicButton", "Music"},
        {&menu.muteSFX, "SoundButton", 2, 1, ButtonColor::orange, Icon::soundOn, "soundButton", "Sound effects"},
        {&menu.tutorial, "TutorialButton", 3, 0, ButtonColor::green, Icon::play, "tutorialButton", "Tutorial"},
        {&menu.achievements, "AchievementsButton", 3, 1, ButtonColor::grey, Icon::star, "achievementsButton",
         "Achievements"},
        {&menu.twitterButton, "FollowButton", 4, 0, ButtonColor::blue, Icon::share, "followButton", "Follow us"},
        {&menu.leaderboard, "LeaderboardButton", 4, 1, ButtonColor::grey, Icon::arrowRight, "leaderboardButton",
         "Leaderboard"},
        {&menu.googlePlayButton, "RateButton", 5, 0, ButtonColor::pink, Icon::star, "rateButton",
         "Rate the game"},
        {&menu.privacyPolicy, "PrivacyButton", 5, 1, ButtonColor::grey, Icon::lock, "privacyPolicyButton",
         "Privacy policy"},
    };
    // Has to run before the code below, which dereferences fields such as menu.languageButton and
    // menu.muteMusic.
    for (const Entry& e : entries)
        *e.field = &MenuButton(card, e.name, Cell(e.row, e.column), e.color, e.icon, e.key, e.english, 38);

    // The language button shows the flag of the current language.
    std::vector<std::shared_ptr<const Sprite>> flags;
    for (int i = 0; i < 6; ++i) flags.push_back(SpriteOf(FlagArt(i, 96, 64)));
    // Replaces the settings glyph given in the table: the same Image now carries the flag and the
    // FlagImage component.
    Image& flagImage = IconOf(*menu.languageButton);
    flagImage.sprite = flags[0];
    flagImage.gameObject().AddComponent<FlagImage>().flags = flags;

    // The mute toggles show their state by the glyph on the face.
    menu.muteMusicImage = &IconOf(*menu.muteMusic);
    menu.muteSFXImage = &IconOf(*menu.muteSFX);
    // Both glyphs of each toggle are kept on the menu, so the manager can swap them without
    // drawing them again.
    menu.MusicOnButton = SpriteOf(Art().IconGlyph(Icon::musicOn));
    menu.MusicOffButton = SpriteOf(Art().IconGlyph(Icon::musicOff));
    menu.SFXOnButton = SpriteOf(Art().IconGlyph(Icon::soundOn));
    menu.SFXOffButton = SpriteOf(Art().IconGlyph(Icon::soundOff));
    // The page is built showing both as on; no stored mute setting is read here.
    menu.muteMusicImage->sprite = menu.MusicOnButton;
    menu.muteSFXImage->sprite = menu.SFXOnButton;

    // The handlers copy this Ref instead of capturing `menu` by reference, and test it on each
    // click, so a click with no manager behind it does nothing.
    const Ref<MenuManager> m = &menu;
    Bind(*menu.stats, [m] {
        if (m) m->OpenStats();
    });
    Bind(*menu.credits, [m] {
        if (m) m->OpenCredits();
    });
    Bind(*menu.optionsBack, [m] {
        if (m) m->mainMenuFromConfig();
    });
    Bind(*menu.languageButton, [m] {
        if (!m) return;
        m->buttonSound();
        m->toggleLanguagePanel(true);
    });
    Bind(*menu.signIn, [m] {
        if (!m) return;
        m->buttonSound();
        m->toggleConnectPanel(true);
    });
    // Unmuting first, so that the click of an unmuted toggle is heard.
    Bind(*menu.muteMusic, [m] {
        if (!m) return;
        m->ToggleMuteMusic();
        m->buttonSound();
    });
    Bind(*menu.muteSFX, [m] {
        if (!m) return;
        m->ToggleMuteSFX();
        m->buttonSound();
    });
    // WithSound makes the handler from a member function, for buttons that need nothing beyond the
    // sound and one call.
    Bind(*menu.tutorial, WithSound(menu, &MenuManager::Tutorial));
    Bind(*menu.achievements, [m] {
        if (!m) return;
        m->buttonSound();
        m->ShowAchievements();
        Log::Info("MenuManager: no games service screens in this build (achievements)");
    });
    Bind(*menu.leaderboard, [m] {
        if (!m) return;
        m->buttonSound();
        m->ShowLeaderboard();
        Log::Info("MenuManager: no games service screens in this build (leaderboard)");
    });
    Bind(*menu.twitterButton, WithSound(menu, &MenuManager::LauchTwitterPage));
    Bind(*menu.googlePlayButton, WithSound(menu, &MenuManager::LaunchGooglePlay));
    Bind(*menu.privacyPolicy, WithSound(menu, &MenuManager::LauchPrivacyPolicy));

    // Hidden last, once all controls are wired; the page stays closed until something activates
    // it.
    page.SetActive(false);
}

}  // namespace tw::main_menu
