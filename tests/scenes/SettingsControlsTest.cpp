#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/FocusNavigator.h"
#include "engine/Prefs.h"
#include "engine/Slider.h"
#include "frontend/AudioManager.h"
#include "frontend/ControlsPage.h"
#include "frontend/KeyBindings.h"
#include "progression/StatisticsRenderer.h"
#include "scenes/MenuWorld.h"

namespace tw::test {
namespace {

using Move = KeyBindings::Move;

/// The settings page of a launched game, as a player with a mouse and a keyboard meets it.
class SettingsControls : public MenuWorld {
protected:
    void TearDown() override {
        KeyBindings::Current().ResetToDefaults();
        KeyBindings::Current().Apply();
        MenuWorld::TearDown();
    }

    void OpenSettings() {
        Prefs::SetInt("TutorialLaunched", 1);
        Launch();
        Click(Menu().options);
        StepSeconds(0.8f);
        ASSERT_EQ(Menu().state, menuState::config);
    }

    /// A tap on a slider's track at `share` of its length.
    void TapSlider(const Ref<Slider>& slider, float share) {
        ASSERT_TRUE(slider);
        const RectF track = RectTransform::Of(slider->gameObject()).screenRect();
        Tap({track.x + track.w * share, Screen::height() - track.center().y});
    }

    float Level(const char* parameter) {
        float dB = 999.0f;
        AudioManager::instance->getAudioMixer()->GetFloat(parameter, dB);
        return dB;
    }

    ControlsPage& Controls() { return *Menu().controlsPage; }
    Ref<Button> KeyButton(const std::string& name) { return Get(name).GetComponent<Button>(); }
};

TEST_F(SettingsControls, TheSlidersSetTheVolumesUnderTheMutesAndKeepThem) {
    OpenSettings();
    MenuManager& menu = Menu();
    TapSlider(menu.musicVolumeSlider, 0.3f);
    EXPECT_EQ(AudioManager::instance->musicVolume, 30);
    EXPECT_NEAR(Level("MusicVolume"), -10.0f + 20.0f * std::log10(0.3f), 1e-3f);
    EXPECT_EQ(Prefs::GetInt(AudioManager::kMusicVolumePref), 30);

    // Muted, the slider still moves the kept volume; unmuting brings back that volume, not full.
    Click(menu.muteSFX);
    TapSlider(menu.sfxVolumeSlider, 0.6f);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -80.0f);
    Click(menu.muteSFX);
    EXPECT_NEAR(Level("SFXVolume"), -10.0f + 20.0f * std::log10(0.6f), 1e-3f);

    // A controller or key steps it.
    menu.musicVolumeSlider->step(-1);
    EXPECT_EQ(AudioManager::instance->musicVolume, 20);
}

// Each slider says its percentage in the player's language, and greys out while its sound is muted.
TEST_F(SettingsControls, TheSlidersShowTheirPercentageAndGreyOutWhileMuted) {
    OpenSettings();
    MenuManager& menu = Menu();
    struct Row {
        Ref<Slider> slider;
        Ref<Button> mute;
    };
    for (const Row& row : {Row{menu.musicVolumeSlider, menu.muteMusic}, Row{menu.sfxVolumeSlider, menu.muteSFX}}) {
        GameObject& area = *row.slider->gameObject().parent();
        SCOPED_TRACE(area.name());
        const Text& percent = *area.FindChild("Percent")->GetComponent<Text>();
        const Image& fill = *row.slider->gameObject().FindChild("Fill")->GetComponent<Image>();
        const Color shown = fill.color;
        Step();
        EXPECT_EQ(percent.text, "100%");
        TapSlider(row.slider, 0.3f);
        Step();
        EXPECT_EQ(percent.text, "30%");

        Click(row.mute);
        Step();
        EXPECT_EQ(StateOf(*row.mute), "OFF");
        EXPECT_LT(fill.color.a, shown.a * 0.6f) << "a muted slider looks switched off";
        EXPECT_NEAR(fill.color.r, fill.color.g, 1e-4f) << "and grey";
        Click(row.mute);
        Step();
        EXPECT_EQ(StateOf(*row.mute), "ON");
        EXPECT_EQ(fill.color.a, shown.a);
        EXPECT_EQ(fill.color.r, shown.r);
    }
    menu.changeLanguage(3);  // French writes a space before the sign, one that does not break
    Step();
    EXPECT_EQ(menu.musicVolumeSlider->gameObject().parent()->FindChild("Percent")->GetComponent<Text>()->text, "30\u00a0%");
    EXPECT_EQ(StateOf(*menu.reduceMotion), "NON");
}

TEST_F(SettingsControls, TheControlsPageTakesTheNextKeyForASlotAndEscapeClosesIt) {
    OpenSettings();
    Click(Menu().controlsButton);
    ASSERT_TRUE(Controls().isOpen());
    EXPECT_TRUE(Controls().gameObject().activeSelf());

    // Waiting for a key: W belongs to jump, so walk's Space goes to jump in its place.
    Click(KeyButton("KeyWalk1"));
    ASSERT_TRUE(Controls().listening());
    EXPECT_EQ(Controls().keyLabels[0]->text, Controls().waitingText);
    PressKey(KeyCode::F11);  // the full-screen key cannot be taken: still waiting
    EXPECT_TRUE(Controls().listening());
    PressKey(KeyCode::W);
    EXPECT_FALSE(Controls().listening());
    EXPECT_EQ(KeyBindings::Current().keys(Move::walk), (KeyBindings::Keys{KeyCode::W, KeyCode::Right}));
    EXPECT_EQ(KeyBindings::Current().keys(Move::jump), (KeyBindings::Keys{KeyCode::Up, KeyCode::Space}));
    EXPECT_EQ(Controls().keyLabels[0]->text, "W");
    EXPECT_EQ(Controls().keyLabels[3]->text, "Space");
    EXPECT_EQ(Prefs::GetString("KeyWalk1"), "W");

    // Escape while waiting only stops the wait; the next closes the page, not the settings.
    Click(KeyButton("KeyPause2"));
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Controls().listening());
    EXPECT_TRUE(Controls().isOpen());
    EXPECT_EQ(KeyBindings::Current().key(Move::pause, 1), KeyCode::Backspace);
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(Controls().isOpen());
    EXPECT_FALSE(Controls().gameObject().activeSelf());
    EXPECT_EQ(Menu().state, menuState::config);

    // Open again: the reset puts every default back, and keeps them.
    Click(Menu().controlsButton);
    Click(Get("ResetControls").GetComponent<Button>());
    EXPECT_EQ(KeyBindings::Current().keys(Move::walk), KeyBindings::Defaults(Move::walk));
    EXPECT_EQ(Prefs::GetString("KeyWalk1"), "Space");
    Click(KeyButton("ControlsBack"));
    EXPECT_FALSE(Controls().isOpen());
}

// Keys alone: the ring walks the page, Enter starts the wait, and the awaited key only binds.
TEST_F(SettingsControls, TheControlsPageIsPlayedByKeysAlone) {
    OpenSettings();
    FocusNavigator& ring = *FocusNavigator::Current();
    const auto focused = [&] { return ring.focused() ? ring.focused()->gameObject().name() : std::string(); };
    // The controls button sits right of the privacy button.
    for (int i = 0; i < 12 && focused() != "PrivacyButton"; ++i) PressKey(KeyCode::Down);
    PressKey(KeyCode::Right);
    ASSERT_EQ(ring.focused(), Menu().controlsButton.get());
    PressKey(KeyCode::Return);
    ASSERT_TRUE(Controls().isOpen());
    EXPECT_EQ(focused(), "KeyWalk1") << "the page opens on the first key";
    PressKey(KeyCode::Down);
    ASSERT_EQ(focused(), "KeyJump1");

    // The Enter that starts the wait is not taken as the key; an arrow then binds and moves no ring.
    PressKey(KeyCode::Return);
    ASSERT_TRUE(Controls().listening());
    PressKey(KeyCode::Left);
    EXPECT_FALSE(Controls().listening());
    EXPECT_EQ(KeyBindings::Current().key(Move::jump, 0), KeyCode::Left);
    EXPECT_EQ(focused(), "KeyJump1") << "the bound key did not also move the ring";
    PressKey(KeyCode::Return);
    ASSERT_TRUE(Controls().listening());
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Controls().listening());
    EXPECT_TRUE(Controls().isOpen());

    // The ring moves again, and Escape closes the page back to the settings' controls button.
    PressKey(KeyCode::Up);
    EXPECT_EQ(focused(), "KeyWalk1");
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(Controls().isOpen());
    EXPECT_EQ(Menu().state, menuState::config);
    EXPECT_EQ(ring.focused(), Menu().controlsButton.get());
}

// The statistics list has nothing to focus but Back: Up and Down scroll it, and stop at its ends.
TEST_F(SettingsControls, UpAndDownScrollTheStatisticsList) {
    OpenSettings();
    Click(Menu().stats);
    StepSeconds(1.2f);  // the list is held at its top for a moment after it opens
    ASSERT_EQ(Menu().state, menuState::stats);
    ScrollRect& list = *StatisticsRenderer::instance->scroll;
    ASSERT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-3f) << "the list opens at its top";
    PressKey(KeyCode::Down);  // the first key after the mouse only shows the ring
    PressKey(KeyCode::Down);
    EXPECT_LT(list.verticalNormalizedPosition(), 1.0f);
    for (int i = 0; i < StatisticsRenderer::kRows + 2; ++i) PressKey(KeyCode::Down);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 0.0f, 1e-3f) << "down to the end and no further";
    for (int i = 0; i < StatisticsRenderer::kRows + 2; ++i) PressKey(KeyCode::Up);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-3f) << "and back up to the top, no further";
    EXPECT_EQ(FocusNavigator::Current()->focused(), Menu().statsBack.get());
}

}  // namespace
}  // namespace tw::test
