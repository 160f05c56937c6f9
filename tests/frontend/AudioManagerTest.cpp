/*
 * Drives the audio manager frame by frame on a recording backend that makes no sound, and checks
 * the mixer levels, gains and play events that follow. The fixture registers two scenes and loads
 * the one that builds a manager, so a test starts with the menu music already playing. Music
 * changes go through a helper that starts one, steps frames until its routine ends and returns the
 * level after each. The other tests call the mutes, volumes and sound triggers directly, or
 * destroy the manager and load its scene again to act as a new launch. Volumes pass between
 * launches through the preferences in the test's data folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/SilentAudioBackend.h"
#include "frontend/AudioManager.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using Kind = SilentAudioBackend::EventKind;

// The tests recognise a clip by this name in the backend's events, so two clips that must be told
// apart need different names.
AudioClipPtr Clip(const std::string& name, float seconds) { return SilentClip(name, seconds); }

// The mixer asset's own levels; the mute toggles write -80 / -10 whatever these were.
constexpr float kMusicStartDb = -4.0f;
// The two start levels differ from each other and from the -10 an unmute writes, so a check can
// tell a group nobody touched from one that was muted and unmuted.
constexpr float kSFXStartDb = -3.0f;

/// The manager as a scene builds it: the music source on the first child, the effects source on the
/// second, and a fresh mixer asset.
void BuildAudioManager(Scene& scene) {
    // Both sources and the manager share this one mixer: a level the manager writes has to reach
    // the gain of the sources. It is built anew at each scene build, so levels changed through an
    // earlier manager do not carry over.
    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("MasterVolume", AudioGroup::Master, 0.0f);
    mixer->ExposeParameter("MusicVolume", AudioGroup::Music, kMusicStartDb);
    mixer->ExposeParameter("SFXVolume", AudioGroup::Effects, kSFXStartDb);

    GameObject& root = scene.Create("AudioManager");
    auto& music = root.CreateChild("Music").AddComponent<AudioSource>();
    music.mixer = mixer;
    music.outputGroup = AudioGroup::Music;
    music.clip = Clip("MainMenuMusic", 10.0f);
    music.loop = true;
    // This starts the music without a call from any test; the fixture relies on it for the first
    // Play event.
    music.playOnAwake = true;
    auto& effects = root.CreateChild("SFX").AddComponent<AudioSource>();
    effects.mixer = mixer;
    effects.outputGroup = AudioGroup::Effects;

    auto& manager = root.AddComponent<AudioManager>();
    manager.MainMenuMusic = music.clip;
    manager.GameMusic = Clip("GameMusic", 8.0f);
    manager.audMixer = mixer;
    // Pairs a clip field of the manager with that field's own name, so the test of the triggers
    // can tell from the clip's name which field was played. A new effect needs a row here and one
    // in that test's table.
    for (auto [field, name] : std::vector<std::pair<AudioClipPtr AudioManager::*, const char*>>{
             {&AudioManager::buttonSound, "buttonSound"},
             {&AudioManager::collectButtonSound, "collectButtonSound"},
             {&AudioManager::shopEntranceSound, "shopEntranceSound"},
             {&AudioManager::openPackSound, "openPackSound"},
             {&AudioManager::milestoneSound, "milestoneSound"},
             {&AudioManager::newStickerSound, "newStickerSound"},
             {&AudioManager::repeatedStickerSound, "repeatedStickerSound"},
             {&AudioManager::stepSound, "stepSound"},
             {&AudioManager::jumpSound, "jumpSound"},
             {&AudioManager::crouchSound, "crouchSound"},
             {&AudioManager::coinSound, "coinSound"},
             {&AudioManager::clockSound, "clockSound"},
             {&AudioManager::deathSound, "deathSound"},
             {&AudioManager::reviveSound, "reviveSound"}})
        manager.*field = Clip(name, 0.3f);
}

// Gives each test a manager that has lived through one frame, with its music playing and the
// backend recording.
class AudioManagers : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Prefs::Reload();  // this test's own data folder: the volumes are kept there
        // The backend goes in before any scene loads, or the Play event of the menu music would be
        // missed. AudioBackend takes over the object; the test keeps a plain pointer to it for
        // reading the events.
        silent = &static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
        SceneRegistry::Register("AudioHome", [](Scene& scene) {
            BuildAudioManager(scene);
            scene.Create("HomeMarker");
        });
        SceneRegistry::Register("AudioElsewhere", [](Scene& scene) { scene.Create("ElsewhereMarker"); });
        LoadScene("AudioHome");
        Step();
    }
    void TearDown() override {
        // The world is torn down while the backend is still installed; the backend is replaced
        // last, and `silent` must not be used after that.
        TestWorld::TearDown();
        SceneRegistry::Unregister("AudioHome");
        SceneRegistry::Unregister("AudioElsewhere");
        AudioBackend::Install(nullptr);
    }

    AudioManager& manager() { return *AudioManager::instance; }
    float Level(const char* name) {
        // A value no level here takes: the failed lookup does not stop the test, and 999 then
        // makes the comparison that follows fail too.
        float dB = 999.0f;
        EXPECT_TRUE(manager().getAudioMixer()->GetFloat(name, dB)) << name;
        return dB;
    }

    /// What one music change did: the master level after the call and after each frame, and the
    /// frames after which the clip had switched and the routine had ended.
    struct Trace {
        // Index 0 is the level right after the call and index i the level after frame i, so
        // differences between neighbours are single frame steps.
        std::vector<float> levels;
        // 0 means the clip switched inside the call itself, -1 that it did not switch.
        int switchedAfter = -1;
        int endedAfter = -1;
    };

    // Starts a music change and steps until its routine ends. `eachFrame` runs after the frame's
    // step but before its level is read, and must not clear the backend's events, because the
    // switch is looked for from a position in that list.
    Trace RunChange(bool toGame, const std::function<void(int)>& eachFrame = {}) {
        Trace trace;
        const AudioClipPtr target = toGame ? manager().GameMusic : manager().MainMenuMusic;
        const std::size_t eventsBefore = silent->events().size();
        // Only a Play event recorded since the call counts, so a change to the clip that is
        // already playing is seen as a switch when the clip starts again.
        auto switched = [&] {
            for (std::size_t i = eventsBefore; i < silent->events().size(); ++i)
                if (silent->events()[i].kind == Kind::Play && silent->events()[i].clip == target->name) return true;
            return false;
        };
        toGame ? manager().ChangeToGame() : manager().ChangeToMenu();
        trace.levels.push_back(Level("MasterVolume"));
        if (switched()) trace.switchedAfter = 0;
        // A change from 0 dB takes 132 frames. The limit of 400 keeps a routine that never ends
        // from hanging the test; `endedAfter` then stays -1.
        for (int frame = 1; frame <= 400 && AudioManager::instance->IsRoutineRunning("MusicChange"); ++frame) {
            Step();
            if (eachFrame) eachFrame(frame);
            trace.levels.push_back(Level("MasterVolume"));
            if (trace.switchedAfter < 0 && switched()) trace.switchedAfter = frame;
            if (!AudioManager::instance->IsRoutineRunning("MusicChange")) trace.endedAfter = frame;
        }
        return trace;
    }

    SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioManagers, MusicChangeFadesOutNinetyFourFramesAndBackInThirtyEight) {
    ASSERT_TRUE(manager().juke->isPlaying());
    ASSERT_EQ(manager().juke->clip->name, "MainMenuMusic");

    const Trace first = RunChange(true);
    // One step of -0.8 at the call and after each of the next 93 frames: -75.2 after frame 93.
    EXPECT_NEAR(first.levels[0], -0.8f, 1e-4f);
    EXPECT_NEAR(first.levels[93], -75.2f, 1e-3f);
    for (int i = 1; i <= 93; ++i) EXPECT_NEAR(first.levels[i] - first.levels[i - 1], -0.8f, 1e-3f) << i;
    // The next frame switches the clip and takes the first +2 step; 38 steps end at +0.8, not 0.
    EXPECT_EQ(first.switchedAfter, 94);
    EXPECT_NEAR(first.levels[94], -73.2f, 1e-3f);
    // The rise goes from -75.2 in steps of 2: 37 steps reach -1.2, still below 0, so a 38th lands
    // on +0.8 after frame 131. The routine ends in the frame after that, 132.
    EXPECT_EQ(first.endedAfter, 94 + 38);
    EXPECT_NEAR(first.levels.back(), 0.8f, 1e-3f);
    EXPECT_EQ(manager().juke->clip->name, "GameMusic");
    EXPECT_TRUE(manager().juke->isPlaying());
    // The device got the faded-in level, not the near-silence the clip started at.
    const auto& started = silent->events().back();
    // The clip starts with the master at -73.2 dB, a gain of about 0.0002. At the end +0.8 on the
    // master and -4 on the music group make -3.2 dB, about 0.69, hence the bound of 0.5 below.
    EXPECT_LT(started.gain, 0.001f);
    EXPECT_NEAR(silent->VoiceGain(started.voice), manager().juke->gain(), 1e-5f);
    EXPECT_GT(manager().juke->gain(), 0.5f);

    // Starting from +0.8, the next fade-out needs one frame more.
    const Trace second = RunChange(false);
    // The call itself goes from +0.8 to 0, so frame 93 is at -74.4, still above the floor of -75.
    // Frame 94 reaches -75.2 and frame 95 switches.
    EXPECT_EQ(second.switchedAfter, 95);
    EXPECT_NEAR(second.levels[94], -75.2f, 1e-3f);
    EXPECT_NEAR(second.levels.back(), 0.8f, 1e-3f);
    EXPECT_EQ(manager().juke->clip->name, "MainMenuMusic");
}

TEST_F(AudioManagers, MusicChangeFromTheFloorSwitchesAtOnce) {
    // -75 is the floor itself and must count as reached: no fade-out step is taken, and the call
    // switches the clip and makes the first +2 step.
    for (float start : {-75.0f, -79.0f}) {
        manager().getAudioMixer()->SetFloat("MasterVolume", start);
        // The first round leaves the game music on, so the second has to change back to the menu.
        const bool toGame = manager().juke->clip->name == "MainMenuMusic";
        const Trace trace = RunChange(toGame);
        EXPECT_EQ(trace.switchedAfter, 0) << start;
        EXPECT_NEAR(trace.levels[0], start + 2.0f, 1e-3f) << start;
    }
}

TEST_F(AudioManagers, MusicChangeToThePlayingClipRestartsIt) {
    // The last event so far is the Play of the menu music, so its voice is the running one; 0
    // stands for no music playing and fails the next check.
    const int before = manager().juke->isPlaying() ? silent->events().back().voice : 0;
    ASSERT_NE(before, 0);
    silent->ClearEvents();
    const Trace trace = RunChange(false);
    ASSERT_EQ(trace.switchedAfter, 94);
    // The running sound stopped and the same clip started again from the beginning, as a new sound.
    ASSERT_GE(silent->events().size(), 2u);
    EXPECT_EQ(silent->events()[0].kind, Kind::Stop);
    EXPECT_EQ(silent->events()[0].voice, before);
    EXPECT_EQ(silent->events()[1].kind, Kind::Play);
    EXPECT_EQ(silent->events()[1].clip, "MainMenuMusic");
    EXPECT_NE(silent->events()[1].voice, before);
}

TEST_F(AudioManagers, FadeLeavesAMutedMusicGroupMuted) {
    manager().setMusicMute();
    std::vector<float> musicLevels;
    std::vector<float> musicGains;
    // The fade moves the master level alone. The music group must stay at -80 on every frame of
    // it, and the gain must be exactly 0, not the 0.0001 that -80 dB would give by the formula.
    RunChange(true, [&](int) {
        musicLevels.push_back(Level("MusicVolume"));
        musicGains.push_back(manager().juke->gain());
    });
    EXPECT_THAT(musicLevels, ::testing::Each(-80.0f));
    EXPECT_THAT(musicGains, ::testing::Each(0.0f));
}

TEST_F(AudioManagers, ConcurrentChangesBothStepTheSharedLevel) {
    manager().ChangeToGame();
    Step(10);
    // The second change starts while the first still fades: together they fall 1.6 a frame.
    const float before = Level("MasterVolume");
    manager().ChangeToMenu();
    Step();
    // Ten frames after the first call the level is -8.8. The second call takes its own first step
    // at once, to -9.6, and the next frame takes one step for each routine, to -11.2: a fall of
    // 2.4 in all.
    EXPECT_NEAR(Level("MasterVolume") - before, -0.8f - 1.6f, 1e-3f);
    silent->ClearEvents();
    Step(200);
    EXPECT_FALSE(manager().IsRoutineRunning("MusicChange"));
    // Neither cancelled the other: each switched to its own clip once.
    std::vector<std::string> started;
    for (const auto& event : silent->events())
        if (event.kind == Kind::Play) started.push_back(event.clip);
    EXPECT_THAT(started, ::testing::UnorderedElementsAre("GameMusic", "MainMenuMusic"));
    EXPECT_GE(Level("MasterVolume"), 0.0f);
}

// One mute toggle with the level it writes, and the other group's level with the value that one
// must keep. `toggle` returns the new state, true for muted.
struct MuteCase {
    const char* name;
    bool (AudioManager::*toggle)();
    bool (AudioManager::*flag)() const;
    const char* parameter;
    const char* otherParameter;
    float otherStartDb;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }

class MuteToggles : public AudioManagers, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteToggles, WriteMinusEightyThenMinusTenAndLeaveTheOtherGroupAlone) {
    const MuteCase& c = GetParam();
    AudioManager& m = manager();
    EXPECT_FALSE(m.getMuteSFX());
    EXPECT_FALSE(m.getMuteMusic());

    EXPECT_TRUE((m.*c.toggle)());
    EXPECT_TRUE((m.*c.flag)());
    EXPECT_FLOAT_EQ(Level(c.parameter), -80.0f);
    EXPECT_FLOAT_EQ(Level(c.otherParameter), c.otherStartDb);
    // The flags add up as 0 or 1, so 1 means that just one of the two is set.
    EXPECT_EQ(m.getMuteSFX() + m.getMuteMusic(), 1);

    EXPECT_FALSE((m.*c.toggle)());
    EXPECT_FALSE((m.*c.flag)());
    // An unmute does not bring back the asset's -4 or -3: it writes -10, the level of full volume.
    EXPECT_FLOAT_EQ(Level(c.parameter), -10.0f);
    EXPECT_FLOAT_EQ(Level(c.otherParameter), c.otherStartDb);
}

INSTANTIATE_TEST_SUITE_P(AudioManagers, MuteToggles,
                         ::testing::Values(MuteCase{"SFX", &AudioManager::setSFXMute, &AudioManager::getMuteSFX,
                                                    "SFXVolume", "MusicVolume", kMusicStartDb},
                                           MuteCase{"Music", &AudioManager::setMusicMute,
                                                    &AudioManager::getMuteMusic, "MusicVolume", "SFXVolume",
                                                    kSFXStartDb}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagers, MutedEffectsPlaySilentlyWhileMusicStaysAudible) {
    manager().setSFXMute();
    Step();
    manager().triggerCoinSound();
    // A muted effect is still started and recorded, but with a gain of exactly 0.
    EXPECT_EQ(silent->events().back().gain, 0.0f);
    EXPECT_GT(manager().juke->gain(), 0.0f);

    manager().setSFXMute();
    manager().setMusicMute();
    Step();
    EXPECT_EQ(manager().juke->gain(), 0.0f);
    manager().triggerCoinSound();
    // No music change has run, so the master is at 0 dB and the effects group's -10 is the whole
    // level: a gain of about 0.316.
    EXPECT_NEAR(silent->events().back().gain, AudioMixer::DecibelsToGain(-10.0f), 1e-4f);
}

TEST_F(AudioManagers, ANewInstanceStartsUnmutedAtTheMixerAssetLevels) {
    manager().setSFXMute();
    manager().setMusicMute();
    Destroy(manager().gameObject());
    // The manager is gone only after a frame; loading its scene sooner could meet the old
    // instance.
    Step();
    ASSERT_FALSE(AudioManager::instance);
    LoadScene("AudioHome");
    ASSERT_TRUE(AudioManager::instance);
    EXPECT_FALSE(manager().getMuteSFX());
    EXPECT_FALSE(manager().getMuteMusic());
    // With no volume kept in the preferences, the asset's levels stand; a start does not write -10
    // over them.
    EXPECT_FLOAT_EQ(Level("SFXVolume"), kSFXStartDb);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kMusicStartDb);
}

TEST_F(AudioManagers, VolumesSetTheGroupLevelsAndTheMutesSitOnTop) {
    EXPECT_EQ(manager().SetMusicVolume(50), 50);
    // A volume is a share of full volume, which sits at -10 dB: 50 % gives -10 - 6.02 = -16.02,
    // and 20 % below gives -23.98.
    EXPECT_NEAR(Level("MusicVolume"), -10.0f + 20.0f * std::log10(0.5f), 1e-3f);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), kSFXStartDb) << "the other group is left alone";

    // Muted, a new volume is kept but not heard until the unmute.
    manager().setMusicMute();
    EXPECT_EQ(manager().SetMusicVolume(20), 20);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), -80.0f);
    manager().setMusicMute();
    EXPECT_NEAR(Level("MusicVolume"), -10.0f + 20.0f * std::log10(0.2f), 1e-3f);

    // Out of range and between steps: clamped and snapped; 0 % is as silent as a mute.
    EXPECT_EQ(manager().SetSFXVolume(300), 100);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -10.0f);
    EXPECT_EQ(manager().SetSFXVolume(-5), 0);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -80.0f);
    // Volumes move in steps of ten, and 36 goes to the nearest.
    EXPECT_EQ(manager().SetSFXVolume(36), 40);
}

TEST_F(AudioManagers, KeptVolumesAreAppliedAtTheNextLaunch) {
    manager().SetMusicVolume(30);
    manager().SetSFXVolume(70);
    Destroy(manager().gameObject());
    Step();
    Prefs::Reload();  // only what reached prefs.json
    LoadScene("AudioHome");
    Step();
    ASSERT_TRUE(AudioManager::instance);
    EXPECT_EQ(manager().musicVolume, 30);
    EXPECT_EQ(manager().sfxVolume, 70);
    EXPECT_NEAR(Level("MusicVolume"), -10.0f + 20.0f * std::log10(0.3f), 1e-3f);
    EXPECT_NEAR(Level("SFXVolume"), -10.0f + 20.0f * std::log10(0.7f), 1e-3f);
    EXPECT_FALSE(manager().getMuteMusic()) << "mutes are not kept";
}

TEST_F(AudioManagers, AHandEditedVolumeIsIgnoredForFullVolume) {
    // What prefs.json holds for the music volume, and the effects volume kept beside it.
    for (const char* stored : {"300", "-10", "55", "\"loud\""}) {
        Destroy(manager().gameObject());
        Step();
        {
            // A number goes beside the effects volume, as {"ints": {"SFXVolumePercent": 40,
            // "MusicVolumePercent": 300}, "strings": {}}; the quoted word goes under "strings" and
            // leaves the music volume out of "ints". The block closes the file, so its text is
            // written out before the reload reads it.
            std::ofstream file(std::filesystem::path(dataDir()) / "prefs.json", std::ios::trunc);
            const bool text = stored[0] == '"';
            file << "{\"ints\": {\"SFXVolumePercent\": 40" << (text ? "" : ", \"MusicVolumePercent\": ")
                 << (text ? "" : stored) << "}, \"strings\": {" << (text ? "\"MusicVolumePercent\": " : "")
                 << (text ? stored : "") << "}}";
        }
        Prefs::Reload();
        LoadScene("AudioHome");
        Step();
        ASSERT_TRUE(AudioManager::instance) << stored;
        EXPECT_EQ(manager().musicVolume, 100) << stored;
        EXPECT_FLOAT_EQ(Level("MusicVolume"), -10.0f) << stored;
        EXPECT_EQ(manager().sfxVolume, 40) << stored << ": a good neighbour is kept";
    }
}

struct TriggerCase {
    void (AudioManager::*trigger)();
    const char* clip;
};

TEST_F(AudioManagers, EveryTriggerPlaysItsOwnClipOnceOnTheEffectsSource) {
    const std::vector<TriggerCase> cases{
        {&AudioManager::triggerButtonsSound, "buttonSound"},
        {&AudioManager::triggerCollectButtonsSound, "collectButtonSound"},
        {&AudioManager::triggerShopEntranceSound, "shopEntranceSound"},
        {&AudioManager::triggerOpenPackSound, "openPackSound"},
        {&AudioManager::triggerMilestoneSound, "milestoneSound"},
        {&AudioManager::triggerNewStickerSound, "newStickerSound"},
        {&AudioManager::triggerRepeatedStickerSound, "repeatedStickerSound"},
        {&AudioManager::triggerStepSound, "stepSound"},
        {&AudioManager::triggerJumpSound, "jumpSound"},
        {&AudioManager::triggerCrouchSound, "crouchSound"},
        {&AudioManager::triggerDeathSound, "deathSound"},
        {&AudioManager::triggerCoinSound, "coinSound"},
        {&AudioManager::triggerClockSound, "clockSound"},
        {&AudioManager::triggerReviveSound, "reviveSound"},
    };
    // Taken before the loop clears the events: the last one is still the start of the music.
    const int musicVoice = silent->events().back().voice;
    const float effectsGain = manager().soundJuke->gain();
    std::vector<int> voices;
    for (const TriggerCase& c : cases) {
        // Clearing forgets the events but stops no voice, and no frame is stepped in this loop, so
        // the 0.3 s clips are all still playing at the end.
        silent->ClearEvents();
        (manager().*c.trigger)();
        ASSERT_EQ(silent->events().size(), 1u) << c.clip;
        const auto& shot = silent->events()[0];
        EXPECT_EQ(shot.kind, Kind::OneShot) << c.clip;
        EXPECT_EQ(shot.clip, c.clip);
        EXPECT_EQ(shot.group, AudioGroup::Effects) << c.clip;
        EXPECT_FLOAT_EQ(shot.gain, effectsGain) << c.clip;
        voices.push_back(shot.voice);
    }
    // All fourteen overlap, and the music never stopped.
    for (int voice : voices) EXPECT_TRUE(silent->IsPlaying(voice));
    EXPECT_TRUE(silent->IsPlaying(musicVoice));
    EXPECT_TRUE(manager().juke->isPlaying());
}

TEST_F(AudioManagers, SurvivesSceneChangesAndALaterCopyRemovesItself) {
    // Kept as a plain address so that the checks below can tell the first manager from a copy that
    // took its place.
    AudioManager* first = AudioManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().scene(), &SceneManager::PersistentScene());
    const int musicVoice = silent->events().back().voice;

    LoadScene("AudioElsewhere");
    Step();
    EXPECT_EQ(AudioManager::instance.get(), first);
    // Shows that the home scene really was unloaded, and that the manager outlived it.
    EXPECT_EQ(Find("HomeMarker"), nullptr);
    EXPECT_TRUE(silent->IsPlaying(musicVoice));

    // The home scene carries its own copy: that one goes, and its music source never starts.
    silent->ClearEvents();
    LoadScene("AudioHome");
    Step();
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<AudioManager>().size(), 1u);
    // The copy's music source is set to play on awake, so an empty list shows that the copy was
    // removed before it could start.
    EXPECT_TRUE(silent->events().empty());
    EXPECT_TRUE(silent->IsPlaying(musicVoice));
    EXPECT_EQ(first->juke->clip->name, "MainMenuMusic");
}

TEST_F(AudioManagers, FadeRunsOnThroughASceneLoad) {
    const Trace trace = RunChange(true, [&](int frame) {
        // Frame 30 falls in the fade-out, at -24.8 dB. The frame counts below are those of an
        // undisturbed change, so the load may not cost the routine a single step.
        if (frame == 30) SceneManager::LoadAsync("AudioElsewhere");
    });
    EXPECT_NE(Find("ElsewhereMarker"), nullptr);
    EXPECT_EQ(trace.switchedAfter, 94);
    EXPECT_EQ(trace.endedAfter, 94 + 38);
    EXPECT_NEAR(trace.levels.back(), 0.8f, 1e-3f);
    EXPECT_EQ(manager().juke->clip->name, "GameMusic");
}

}  // namespace
}  // namespace tw::test
