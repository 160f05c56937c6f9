// The home page of the main menu: the logo with its sticker slideshow, the coin balance, the play
// button and the entries to the album, the packs, the missions, the shop and the settings, with the
// locked looks these show before the first play.

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/FocusScope.h"
#include "engine/Bitmap.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "frontend/ChangeSprite.h"
#include "frontend/LogoCenterer.h"
#include "frontend/MenuManager.h"
#include "progression/Characters.h"
#include "run/BackgroundBackgroundManager.h"
#include "save/ProgressManager.h"
#include "scenes/MainMenuBuilders.h"
#include "tutorial/CheckInitialTutorial.h"

namespace tw::main_menu {
namespace {

using namespace kit;
using SpritePtr = std::shared_ptr<const Sprite>;

constexpr int kSlideshowStickers = 8;
constexpr float kSlideSeconds = 3.0f;
constexpr Vector2 kWideButton{440.0f, 170.0f};
/// A locked home button's face tint and the colour of its caption and glyph.
constexpr Color kLockedTint{0.74f, 0.72f, 0.8f, 1.0f};
constexpr Color kLockedCaption = Color::Hex(0xD2CCE2);
/// The title's dark outline: how far its copies stand out round the name, and their colour.
constexpr float kTitleOutline = 6.0f;
constexpr Color kTitleInk = Color::Hex(0x2A1E5C);
/// A press on a locked button: a short head shake and the hint under the buttons for two seconds.
constexpr float kLockedHintSeconds = 2.0f;
constexpr float kLockedShakeSeconds = 0.4f;
constexpr float kLockedShakeDistance = 20.0f;

/// Lays `glyph` over `base` with its top-left corner at (x0, y0), alpha over.
void Overlay(Bitmap& base, const Bitmap& glyph, int x0, int y0) {
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const int bx = x0 + x, by = y0 + y;
            if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) continue;
            const std::uint8_t* s = glyph.At(x, y);
            std::uint8_t* d = base.At(bx, by);
            const float a = s[3] / 255.0f;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(s[c] * a + d[c] * (1.0f - a));
            d[3] = static_cast<std::uint8_t>(std::min(255.0f, s[3] + d[3] * (1.0f - a)));
        }
}

/// A grey face with a padlock (at its right end, or over a round face's glyph): the look of a home
/// button before the first play.
SpritePtr LockedFace(int width, int height, bool round) {
    ArtCache::Picture picture =
        Art().Get(std::string("ui/locked/") + (round ? "round/" : "wide/") + SizeKey(width, height), [=] {
            Bitmap face = round ? UiArt::RoundButton(ButtonColor::grey, width)
                                : UiArt::Button(ButtonColor::grey, width, height);
            const int side = round ? width / 3 : static_cast<int>(height * 0.3f);
            const Bitmap lock = UiArt::IconGlyph(Icon::lock, side, Color::Hex(0xFFE9A8));
            if (round)
                Overlay(face, lock, width - side - 4, height - side - 4);
            else
                Overlay(face, lock, width - side - 12, 8);
            face.name = std::string("Locked_") + (round ? "round_" : "wide_") + SizeKey(width, height);
            return face;
        });
    return SpriteOf(std::move(picture));
}

bool RandomMode() { return Prefs::GetInt("RandomCharacter") == 1; }

/// The pictures beside the logo: the sticker of the character the next match will use, or, when the
/// match draws one at random, a slideshow of the unlocked characters' stickers.
std::vector<SpritePtr> SlideshowSprites() {
    std::vector<SpritePtr> sprites;
    if (Characters::instance && !RandomMode()) {
        const Characters& roster = *Characters::instance;
        const auto it = roster.CharactersDatabase.find(ProgressManager::Instance().progress.SelectedCharacter);
        if (it != roster.CharactersDatabase.end() && it->second && it->second->mainSprite)
            return {it->second->mainSprite};
    }
    if (Characters::instance) {
        const Characters& roster = *Characters::instance;
        for (const std::string& name : roster.UnlockedCharacters) {
            const auto it = roster.CharactersDatabase.find(name);
            if (it != roster.CharactersDatabase.end() && it->second && it->second->mainSprite)
                sprites.push_back(it->second->mainSprite);
            if (static_cast<int>(sprites.size()) == kSlideshowStickers) break;
        }
    }
    if (sprites.empty()) sprites.push_back(SpriteOf(Art().IconGlyph(Icon::star)));
    return sprites;
}

void BuildLogo(GameObject& home) {
    GameObject& logo = Element(home, "GameLogo", AlongTop(230, {1000, 560}));
    // Wider screens than the design's lift it a little, clear of the buttons below.
    logo.AddComponent<LogoCenterer>().offsetSize = 150.0f;
    Image& halo = Picture(logo, "Halo", Centred({0, -90}, {380, 380}),
                          PillArt(380, 380, Color(1, 1, 1, 0.22f), "logoHalo"), false);
    Image& sticker = Picture(halo.gameObject(), "Slideshow", Filling(30), Art().IconGlyph(Icon::star));
    auto& slideshow = sticker.gameObject().AddComponent<ChangeSprite>();
    slideshow.sprites = SlideshowSprites();
    slideshow.time = kSlideSeconds;
    slideshow.firstTime = kSlideSeconds;
    // Each new picture dresses the menu background again, as the level themes' layers follow it.
    slideshow.onChanged = [] {
        if (BackgroundBackgroundManager::instance) BackgroundBackgroundManager::instance->ApplyBackgrounds();
    };
    // One character: it stands still.
    if (slideshow.sprites.size() == 1) {
        sticker.sprite = slideshow.sprites.front();
        slideshow.SetEnabled(false);
    }
    // Says why the picture keeps changing: the next match's character is drawn at random.
    Image& tag = Picture(halo.gameObject(), "RandomTag", AlongBottom(-40, {300, 80}),
                         PillArt(300, 80, kTypePlate, "randomTag"), false);
    Localize(Fitted(Label(tag.gameObject(), "RandomTagText", Filling(8), "Random",
                          {44, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter}),
                    24, 44),
             "randomCharacterTag");
    tag.gameObject().SetActive(RandomMode());
    Text& title = Label(logo, "Title", AlongTop(0, {1000, 200}), "Tarnwhistle",
                        {150, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Fitted(title, 80, 150);
    // A dark outline round the name and a drop of shadow under it, drawn first, so that it reads on any
    // sky: eight copies around the name and one under it.
    const TextLook ink{150, FontStyle::Bold, kTitleInk, TextAnchor::MiddleCenter};
    for (int k = 8; k >= 0; --k) {
        const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
        const Vector2 at = k == 8 ? Vector2{0.0f, 10.0f}
                                  : Vector2{kTitleOutline * std::cos(angle), kTitleOutline * std::sin(angle)};
        Place place = AlongTop(at.y, {1000, 200});
        place.position.x += at.x;
        Text& copy = Label(logo, k == 8 ? "TitleShadow" : "TitleOutline" + std::to_string(k), place, "Tarnwhistle", ink);
        Fitted(copy, 80, 150);
        copy.gameObject().SetAsFirstSibling();
    }
}

}  // namespace

void BuildHomePage(GameObject& canvas, MenuManager& menu) {
    GameObject& home = Page(canvas, "HOME");
    menu.HOME = &home;
    BuildLogo(home);
    CoinPlate(home, FromTopRight(30, 50, {300, 110}));

    Button& options = RoundButton(home, "SettingsButton", FromTopLeft(40, 30, {150, 150}), ButtonColor::blue,
                                  Icon::settings);
    menu.options = &options;
    menu.disabledSettings = LockedFace(150, 150, true);

    GameObject& buttons = Element(home, "HomeButtons", Centred({0, -330}, {920, 760}));
    menu.play = &MenuButton(buttons, "PlayButton", AlongTop(0, {760, 240}), ButtonColor::green, Icon::play,
                            "playButton", "Play", 96);
    // Before the first play the play button reads as the tutorial button.
    CaptionOf(*menu.play).gameObject().AddComponent<CheckInitialTutorial>();
    home.AddComponent<FocusScope>().firstSelected = menu.play.get();
    menu.album = &MenuButton(buttons, "AlbumButton", FromTopLeft(0, 290, kWideButton), ButtonColor::pink,
                             Icon::album, "albumButton", "Album");
    menu.packs = &MenuButton(buttons, "PacksButton", FromTopRight(0, 290, kWideButton), ButtonColor::orange,
                             Icon::star, "packsButton", "Packs");
    menu.missions = &MenuButton(buttons, "MissionsButton", FromTopLeft(0, 500, kWideButton), ButtonColor::purple,
                                Icon::arrowRight, "missionsButton", "Missions");
    menu.shop = &MenuButton(buttons, "ShopButton", FromTopRight(0, 500, kWideButton), ButtonColor::blue,
                            Icon::home, "shopButton", "Shop");
    AddMissionsDot(*menu.missions);
    const int w = static_cast<int>(kWideButton.x), h = static_cast<int>(kWideButton.y);
    // Locked, a button is solid and muted: it reads as switched off, not as half there.
    for (Button* b : {&options, menu.album.get(), menu.packs.get(), menu.missions.get(), menu.shop.get()})
        b->colors.disabledColor = kLockedTint;
    menu.disabledColor = kLockedCaption;
    menu.disabledSprite = LockedFace(w, h, false);
    menu.disabledMissions = LockedFace(w, h, false);
    menu.disabledShop = LockedFace(w, h, false);

    // What a press on a locked button answers, under the buttons; shown by the menu for a moment.
    Image& hint = Picture(buttons, "LockedHint", AlongBottom(-130, {860, 110}),
                          PillArt(860, 110, kTypePlate, "lockedHintPlate"), false);
    Localize(Fitted(Label(hint.gameObject(), "LockedHintText", Filling(16), "Play the tutorial first",
                          {50, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter}),
                    30, 50),
             "lockedHintText");
    hint.gameObject().SetActive(false);
    menu.lockedHint = &hint.gameObject();
    menu.lockedHintSeconds = kLockedHintSeconds;
    menu.lockedShakeSeconds = kLockedShakeSeconds;
    menu.lockedShakeDistance = kLockedShakeDistance;

    const Ref<MenuManager> m = &menu;
    Bind(*menu.play, WithSound(menu, &MenuManager::Jugar));
    Bind(*menu.album, WithSound(menu, &MenuManager::Collection));
    Bind(*menu.packs, WithSound(menu, &MenuManager::Packs));
    Bind(*menu.shop, WithSound(menu, &MenuManager::ShopButton));
    Bind(*menu.missions, [m] {
        if (m) m->OpenMissions();
    });
    Bind(options, [m] {
        if (m) m->OpenSettings();
    });
}

}  // namespace tw::main_menu
