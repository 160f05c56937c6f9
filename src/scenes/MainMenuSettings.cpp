// The settings page of the main menu: statistics and credits, the language chooser's button with the
// current flag, the games-service player (or its sign-in), the music and sound toggles, the tutorial,
// the games service's screens, the privacy text and the outbound links this build has; under them the
// music and effects rows, each a mute toggle beside its volume slider.

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "frontend/AudioManager.h"
#include "frontend/FlagImage.h"
#include "frontend/LiveCaption.h"
#include "frontend/MenuManager.h"
#include "frontend/OutboundLinks.h"
#include "frontend/ReduceMotion.h"
#include "scenes/MainMenuBuilders.h"
#include "services/PlayGamesScript.h"

namespace tw::main_menu {
namespace {

using namespace kit;

constexpr Vector2 kButtonSize{450.0f, 150.0f};
constexpr float kColumnInset = 25.0f;
constexpr float kFirstRow = 50.0f;
constexpr float kRowStep = 178.0f;
constexpr float kCardWidth = 970.0f;
constexpr float kCardCentreY = -100.0f;
/// The card of a full page of eight rows (six of buttons, two of volumes); fewer rows shorten it from
/// the bottom.
constexpr int kFullRows = 8;
constexpr int kVolumeRows = 2;
constexpr Vector2 kTrackSize{300.0f, 44.0f};
/// The percentage right of a volume track.
constexpr Vector2 kPercentSize{140.0f, 60.0f};
/// The ON/OFF tag a toggle wears where other buttons have their glyph.
constexpr Vector2 kStateSize{112.0f, 64.0f};
constexpr Color kStateOn = Color::Hex(0x2E6B34);
constexpr Vector2 kHandleSize{44.0f, 96.0f};

/// As much room under the last row as above the first, so the buttons sit in the middle of the card.
float CardHeight(int rows) { return kFirstRow + (rows - 1) * kRowStep + kButtonSize.y + kFirstRow; }

/// The i-th of `count` buttons, two to a row; an odd last one sits in the middle.
Place Cell(int i, int count) {
    const float y = kFirstRow + (i / 2) * kRowStep;
    if (i == count - 1 && count % 2 == 1) return FromTopLeft((kCardWidth - kButtonSize.x) * 0.5f, y, kButtonSize);
    return i % 2 == 0 ? FromTopLeft(kColumnInset, y, kButtonSize) : FromTopRight(kColumnInset, y, kButtonSize);
}

/// Puts an ON/OFF tag in place of the toggle's glyph: green while `on` holds, grey while it does not, in
/// the player's language.
void StateTag(Button& toggle, std::function<bool()> on) {
    Image& icon = IconOf(toggle);
    icon.gameObject().SetActive(false);
    const float faceHeight = 0.93f * RectTransform::Of(toggle.gameObject()).sizeDelta().y - 8.0f;
    Image& tag = Picture(toggle.gameObject(), "State", FromTopLeft(22, (faceHeight - kStateSize.y) * 0.5f, kStateSize),
                         PillArt(int(kStateSize.x), int(kStateSize.y), Color::white(), "stateTag"), false);
    tag.color = kStateOn;
    Text& word = Label(tag.gameObject(), "StateText", Filling(6), "ON",
                       {34, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Fitted(word, 24, 34);
    auto& caption = tag.gameObject().AddComponent<LiveCaption>();
    caption.label = &word;
    caption.compose = [on] { return on() ? LocalizedOr("stateOn", "ON") : LocalizedOr("stateOff", "OFF"); };
    caption.Refresh();
    auto& grey = tag.gameObject().AddComponent<DimWhile>();
    grey.images = {&tag};
    grey.fade = 1.0f;
    grey.dimmed = [on] { return !on(); };
    grey.Refresh();
    // The caption starts right of the tag instead of the narrower glyph.
    RectTransform& words = RectTransform::Of(CaptionOf(toggle).gameObject());
    const float left = 22 + kStateSize.x + 10;
    const float shift = left - words.offsetMin().x;
    words.SetAnchoredPosition(words.anchoredPosition() + Vector2{shift, 0});
    words.SetSizeDelta(words.sizeDelta() - Vector2{shift, 0});
}

/// The "Reduce motion" toggle, its state on its tag.
void BindReduceMotionToggle(MenuManager& menu) {
    Button& toggle = *menu.reduceMotion;
    StateTag(toggle, [] { return ReduceMotion::On(); });
    const Ref<MenuManager> m = &menu;
    Bind(toggle, [m] {
        ReduceMotion::Set(!ReduceMotion::On());
        if (m) m->buttonSound();
    });
}

/// A volume slider on its row, right of the row's mute toggle, with its percentage beside it; it starts
/// at `percent`, and it greys out while `muted` holds (the mute sits on top of the volume).
Slider& VolumeSlider(GameObject& card, const std::string& name, float y, int percent, std::function<bool()> muted) {
    GameObject& area = Element(card, name, FromTopRight(kColumnInset, y, kButtonSize));
    // Flush left, so the handle at its right end keeps clear of the percentage.
    const float trackX = (kTrackSize.x - kButtonSize.x) * 0.5f;
    Image& track = Picture(area, "Track", Centred({trackX, 0}, kTrackSize),
                           WellArt(int(kTrackSize.x), int(kTrackSize.y), 20.0f, kWellFill, kWellEdge, "volumeTrack"),
                           false);
    track.raycastTarget = true;  // the whole track takes the finger
    Image& fill = Picture(track.gameObject(), "Fill", Filling(), SolidArt(kRim, "volumeFill"), false);
    Image& handle = Picture(track.gameObject(), "Handle", Centred({0, 0}, kHandleSize),
                            PillArt(int(kHandleSize.x), int(kHandleSize.y), kGold, "volumeHandle"), false);
    auto& slider = track.gameObject().AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = AudioManager::kFullVolume;
    slider.stepSize = AudioManager::kVolumeStep;
    slider.fillRect = &fill.rectTransform();
    slider.handleRect = &handle.rectTransform();
    slider.SetValueWithoutNotify(percent);

    Text& value = Label(area, "Percent", FromTopRight(0, (kButtonSize.y - kPercentSize.y) * 0.5f, kPercentSize), "",
                        {40, FontStyle::Bold, kInk, TextAnchor::MiddleRight});
    Fitted(value, 24, 40);
    auto& caption = area.AddComponent<LiveCaption>();
    caption.label = &value;
    const Ref<Slider> s = &slider;
    caption.compose = [s] { return s ? LocalizedOr("volumePercent", "{0}%", std::to_string(s->value())) : ""; };
    caption.Refresh();
    auto& grey = area.AddComponent<DimWhile>();
    grey.images = {&track, &fill, &handle};
    grey.texts = {&value};
    grey.dimmed = std::move(muted);
    grey.Refresh();
    return slider;
}

/// The music and effects rows from `y` down: the mute toggles (which mute on top of the volume) and the
/// sliders, which apply and keep each volume as it moves.
void BuildVolumeRows(GameObject& card, MenuManager& menu, float y) {
    const AudioManager* audio = AudioManager::instance.get();
    const int music = audio ? audio->musicVolume : AudioManager::StoredVolume(AudioManager::kMusicVolumePref);
    const int effects = audio ? audio->sfxVolume : AudioManager::StoredVolume(AudioManager::kSFXVolumePref);
    menu.muteMusic = &MenuButton(card, "MusicButton", FromTopLeft(kColumnInset, y, kButtonSize), ButtonColor::orange,
                                 Icon::musicOn, "musicButton", "Music", 38);
    menu.muteSFX = &MenuButton(card, "SoundButton", FromTopLeft(kColumnInset, y + kRowStep, kButtonSize),
                               ButtonColor::orange, Icon::soundOn, "soundButton", "Sound effects", 38);
    auto musicMuted = [] { return AudioManager::instance && AudioManager::instance->getMuteMusic(); };
    auto effectsMuted = [] { return AudioManager::instance && AudioManager::instance->getMuteSFX(); };
    Slider& musicSlider = VolumeSlider(card, "MusicVolume", y, music, musicMuted);
    Slider& effectsSlider = VolumeSlider(card, "SoundVolume", y + kRowStep, effects, effectsMuted);
    StateTag(*menu.muteMusic, [musicMuted] { return !musicMuted(); });
    StateTag(*menu.muteSFX, [effectsMuted] { return !effectsMuted(); });
    menu.musicVolumeSlider = &musicSlider;
    menu.sfxVolumeSlider = &effectsSlider;
    musicSlider.onValueChanged.push_back([](int percent) {
        if (AudioManager::instance) AudioManager::instance->SetMusicVolume(percent);
    });
    // The click says how loud the effects now are.
    const Ref<MenuManager> m = &menu;
    effectsSlider.onValueChanged.push_back([m](int percent) {
        if (!AudioManager::instance) return;
        AudioManager::instance->SetSFXVolume(percent);
        if (m) m->buttonSound();
    });
}

}  // namespace

void BuildSettingsPage(GameObject& canvas, MenuManager& menu) {
    GameObject& page = Page(canvas, "SETTINGS");
    menu.SETTINGS = &page;
    PageTitle(page, "settingsTitle", "Settings");
    menu.optionsBack = &BackButton(page, "SettingsBack");
    const OutboundLinks& links = OutboundLinks::Current();
    // Signed in from the start on the desktop: the button names the player and opens their achievements.
    const std::string player = PlayGamesScript::PlayerName();

    struct Entry {
        Ref<Button>* field;
        const char* name;
        ButtonColor color;
        Icon icon;
        const char* key;
        std::string english;
    };
    std::vector<Entry> entries = {
        {&menu.stats, "StatisticsButton", ButtonColor::purple, Icon::star, "statisticsButton", "Statistics"},
        {&menu.credits, "CreditsButton", ButtonColor::purple, Icon::album, "creditsButton", "Credits"},
        {&menu.languageButton, "LanguageButton", ButtonColor::blue, Icon::settings, "languageButton", "Language"},
        player.empty()
            ? Entry{&menu.signIn, "SignInButton", ButtonColor::green, Icon::play, "signInButton", "Sign in"}
            : Entry{&menu.signIn, "SignInButton", ButtonColor::green, Icon::star, "", "Player: " + player},
        {&menu.reduceMotion, "ReduceMotionButton", ButtonColor::orange, Icon::play, "reduceMotionButton",
         "Reduce motion"},
        {&menu.tutorial, "TutorialButton", ButtonColor::green, Icon::play, "tutorialButton", "Tutorial"},
        {&menu.achievements, "AchievementsButton", ButtonColor::pink, Icon::star, "achievementsButton",
         "Achievements"},
        {&menu.leaderboard, "LeaderboardButton", ButtonColor::blue, Icon::arrowRight, "leaderboardButton",
         "Leaderboard"},
        // Grey is the face of a locked button: these are always open, so they wear a colour.
        {&menu.privacyPolicy, "PrivacyButton", ButtonColor::purple, Icon::lock, "privacyPolicyButton", "Privacy"},
        {&menu.controlsButton, "ControlsButton", ButtonColor::blue, Icon::settings, "controlsButton", "Controls"},
    };
    if (links.hasSocial())
        entries.push_back({&menu.twitterButton, "FollowButton", ButtonColor::blue, Icon::share, "followButton",
                           "Follow us"});
    if (links.hasStore())
        entries.push_back({&menu.googlePlayButton, "RateButton", ButtonColor::pink, Icon::star, "rateButton",
                           "Rate the game"});

    const int count = static_cast<int>(entries.size());
    const int buttonRows = (count + 1) / 2;
    const int rows = buttonRows + kVolumeRows;
    const float height = CardHeight(rows);
    GameObject& card =
        Card(page, "SettingsCard", kCardWidth, height, kCardCentreY + (CardHeight(kFullRows) - height) * 0.5f);
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[static_cast<size_t>(i)];
        *e.field = &MenuButton(card, e.name, Cell(i, count), e.color, e.icon, e.key, e.english, 38);
    }
    BuildVolumeRows(card, menu, kFirstRow + buttonRows * kRowStep);
    if (!player.empty()) {
        // Says what the name is: the player signed in, whose achievements the button opens.
        auto& caption = menu.signIn->gameObject().AddComponent<LiveCaption>();
        caption.label = &CaptionOf(*menu.signIn);
        caption.compose = [] { return LocalizedOr("playerButton", "Player: {0}", PlayGamesScript::PlayerName()); };
        caption.Refresh();
    }

    // The language button shows the flag of the current language.
    std::vector<std::shared_ptr<const Sprite>> flags;
    for (int i = 0; i < 6; ++i) flags.push_back(SpriteOf(FlagArt(i, 96, 64)));
    Image& flagImage = IconOf(*menu.languageButton);
    flagImage.sprite = flags[0];
    flagImage.gameObject().AddComponent<FlagImage>().flags = flags;

    // The mute toggles show their state by the glyph on the face.
    menu.muteMusicImage = &IconOf(*menu.muteMusic);
    menu.muteSFXImage = &IconOf(*menu.muteSFX);
    menu.MusicOnButton = SpriteOf(Art().IconGlyph(Icon::musicOn));
    menu.MusicOffButton = SpriteOf(Art().IconGlyph(Icon::musicOff));
    menu.SFXOnButton = SpriteOf(Art().IconGlyph(Icon::soundOn));
    menu.SFXOffButton = SpriteOf(Art().IconGlyph(Icon::soundOff));
    menu.muteMusicImage->sprite = menu.MusicOnButton;
    menu.muteSFXImage->sprite = menu.SFXOnButton;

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
        if (PlayGamesScript::PlayerName().empty())
            m->toggleConnectPanel(true);
        else
            m->ShowAchievements();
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
    BindReduceMotionToggle(menu);
    Bind(*menu.tutorial, WithSound(menu, &MenuManager::Tutorial));
    Bind(*menu.achievements, WithSound(menu, &MenuManager::ShowAchievements));
    Bind(*menu.leaderboard, WithSound(menu, &MenuManager::ShowLeaderboard));
    if (menu.twitterButton) Bind(*menu.twitterButton, WithSound(menu, &MenuManager::LauchTwitterPage));
    if (menu.googlePlayButton) Bind(*menu.googlePlayButton, WithSound(menu, &MenuManager::LaunchGooglePlay));
    Bind(*menu.privacyPolicy, WithSound(menu, &MenuManager::LauchPrivacyPolicy));
    BuildControlsPage(canvas, menu);

    page.SetActive(false);
}

}  // namespace tw::main_menu
