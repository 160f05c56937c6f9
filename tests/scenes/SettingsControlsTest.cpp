#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Prefs.h"
#include "engine/Slider.h"
#include "frontend/AudioManager.h"
#include "frontend/ControlsPage.h"
#include "frontend/KeyBindings.h"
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

}  // namespace
}  // namespace tw::test
