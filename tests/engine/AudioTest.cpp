/*
 * Tests the path from mixer levels to the gain of a sounding voice. AudioMixer turns decibels into
 * group gains, AudioSource multiplies these by its own volume and plays clips through the
 * installed AudioBackend, and SilentAudioBackend records the resulting events and voices without
 * sound. The tests read those events by position, so the order of the Play and PlayOneShot calls
 * matters. The installed backend is shared by the whole process, so the fixture installs its own
 * and takes it out again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AudioBackend.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SilentAudioBackend.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using Kind = SilentAudioBackend::EventKind;

AudioClipPtr Clip(const std::string& name, float seconds) { return SilentClip(name, seconds); }

struct GainCase {
    float dB;
    float gain;
};

class DecibelGains : public ::testing::TestWithParam<GainCase> {};

TEST_P(DecibelGains, FollowTwentyLogTenWithSilenceAtMinusEighty) {
    EXPECT_NEAR(AudioMixer::DecibelsToGain(GetParam().dB), GetParam().gain, 1e-4f);
}

// The gain is 10 to the power dB / 20, so -20 gives 0.1 and 0.8 gives about 1.0965. At -80 the
// formula would still give 0.0001, but from there down the expected gain is 0.
INSTANTIATE_TEST_SUITE_P(AudioMixer, DecibelGains,
                         ::testing::Values(GainCase{0.0f, 1.0f}, GainCase{-6.0206f, 0.5f}, GainCase{-20.0f, 0.1f},
                                           GainCase{0.8f, 1.09648f}, GainCase{-79.9f, 1.0116e-4f},
                                           GainCase{-80.0f, 0.0f}, GainCase{-95.0f, 0.0f}));

TEST(AudioMixer, GroupGainsMultiplyThroughMasterAndOnlyExposedNamesAnswer) {
    AudioMixer mixer;
    mixer.ExposeParameter("MasterVolume", AudioGroup::Master, -6.0206f);
    mixer.ExposeParameter("MusicVolume", AudioGroup::Music, -20.0f);
    mixer.ExposeParameter("SFXVolume", AudioGroup::Effects, 0.0f);
    EXPECT_NEAR(mixer.Gain(AudioGroup::Master), 0.5f, 1e-4f);
    // A group's gain is its own times master's: -20 dB is 0.1, and 0.1 * 0.5 gives 0.05. Effects
    // at 0 dB simply shows master's 0.5.
    EXPECT_NEAR(mixer.Gain(AudioGroup::Music), 0.05f, 1e-4f);
    EXPECT_NEAR(mixer.Gain(AudioGroup::Effects), 0.5f, 1e-4f);

    // Silencing master silences both groups; a muted group leaves the other one alone.
    mixer.SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(mixer.Gain(AudioGroup::Effects), 0.0f);
    mixer.SetFloat("MasterVolume", 0.0f);
    mixer.SetFloat("SFXVolume", -80.0f);
    EXPECT_EQ(mixer.Gain(AudioGroup::Effects), 0.0f);
    EXPECT_NEAR(mixer.Gain(AudioGroup::Music), 0.1f, 1e-4f);

    // 123 lies outside what the mixer would report, so it shows whether GetFloat wrote to level:
    // replaced for an exposed name, left alone for an unknown one.
    float level = 123.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", level));
    EXPECT_FLOAT_EQ(level, -20.0f);
    const bool quiet = Log::SetQuiet(true);
    EXPECT_FALSE(mixer.SetFloat("VoiceVolume", -3.0f));
    Log::SetQuiet(quiet);
    level = 123.0f;
    EXPECT_FALSE(mixer.GetFloat("VoiceVolume", level));
    EXPECT_EQ(level, 123.0f);
}

TEST(AudioMixer, LevelsStayWithinTheFaderRange) {
    AudioMixer mixer;
    mixer.ExposeParameter("MasterVolume", AudioGroup::Master);
    float level = 0.0f;
    mixer.SetFloat("MasterVolume", 0.8f);
    mixer.GetFloat("MasterVolume", level);
    EXPECT_FLOAT_EQ(level, 0.8f);  // above 0 is a real level, not clamped to 0
    // Levels out of range are accepted and pulled to the nearest limit, not refused: -200 reads
    // back as kMinDb and 50 as kMaxDb.
    mixer.SetFloat("MasterVolume", -200.0f);
    mixer.GetFloat("MasterVolume", level);
    EXPECT_FLOAT_EQ(level, AudioMixer::kMinDb);
    mixer.SetFloat("MasterVolume", 50.0f);
    mixer.GetFloat("MasterVolume", level);
    EXPECT_FLOAT_EQ(level, AudioMixer::kMaxDb);
}

class AudioSources : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The backend is owned by AudioBackend once installed; silent only points to it. The cast
        // holds because the object installed here has just been made with that type.
        silent = &static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
        mixer = std::make_shared<AudioMixer>();
        mixer->ExposeParameter("MasterVolume", AudioGroup::Master, 0.0f);
        mixer->ExposeParameter("MusicVolume", AudioGroup::Music, -6.0206f);
        mixer->ExposeParameter("SFXVolume", AudioGroup::Effects, -20.0f);
    }
    void TearDown() override {
        // The world is torn down first, so sounds it stops on the way out still reach this test's
        // backend. After the Install below, silent must no longer be used.
        TestWorld::TearDown();
        AudioBackend::Install(nullptr);
    }

    // Makes a source on its own object in the active scene, tied to the shared mixer. The clip is
    // left for the test to set before it plays.
    AudioSource& MakeSource(const std::string& name, AudioGroup group) {
        auto& source = SceneManager::GetActiveScene().Create(name).AddComponent<AudioSource>();
        source.mixer = mixer;
        source.outputGroup = group;
        return source;
    }

    SilentAudioBackend* silent = nullptr;
    std::shared_ptr<AudioMixer> mixer;
    AudioClipPtr song = Clip("song", 10.0f);
    AudioClipPtr blip = Clip("blip", 0.2f);
    AudioClipPtr boom = Clip("boom", 0.5f);
};

TEST_F(AudioSources, PlayRecordsTheClipAtVolumeTimesTheMixerGain) {
    AudioSource& music = MakeSource("Music", AudioGroup::Music);
    music.clip = song;
    music.loop = true;
    music.volume = 0.5f;
    music.Play();
    ASSERT_EQ(silent->events().size(), 1u);
    const auto played = silent->events()[0];
    EXPECT_EQ(played.kind, Kind::Play);
    EXPECT_EQ(played.clip, "song");
    EXPECT_EQ(played.group, AudioGroup::Music);
    EXPECT_TRUE(played.loop);
    // Volume 0.5 times music at -6.0206 dB, which is 0.5, times master at 1 gives 0.25.
    EXPECT_NEAR(played.gain, 0.25f, 1e-4f);
    EXPECT_TRUE(music.isPlaying());

    // Playing again restarts: the old sound stops and a new one starts from the beginning.
    music.Play();
    // The restart adds two events to the first, a Stop for the old voice and then a Play with a
    // new voice number.
    ASSERT_EQ(silent->events().size(), 3u);
    EXPECT_EQ(silent->events()[1].kind, Kind::Stop);
    EXPECT_EQ(silent->events()[1].voice, played.voice);
    EXPECT_EQ(silent->events()[2].kind, Kind::Play);
    EXPECT_NE(silent->events()[2].voice, played.voice);
    EXPECT_FALSE(silent->IsPlaying(played.voice));
}

TEST_F(AudioSources, OneShotsOverlapAndNeverInterruptTheMainSound) {
    AudioSource& source = MakeSource("SFX", AudioGroup::Effects);
    source.clip = song;
    source.loop = true;
    source.Play();
    source.PlayOneShot(blip);
    source.PlayOneShot(boom, 0.5f);
    ASSERT_EQ(silent->events().size(), 3u);
    const auto first = silent->events()[1];
    const auto second = silent->events()[2];
    EXPECT_EQ(first.kind, Kind::OneShot);
    EXPECT_EQ(first.clip, "blip");
    EXPECT_FALSE(first.loop);
    EXPECT_NEAR(first.gain, 0.1f, 1e-4f);
    // Effects at -20 dB is 0.1, and the scale of 0.5 passed to PlayOneShot halves it to 0.05. The
    // blip before it had no scale and stays at 0.1.
    EXPECT_NEAR(second.gain, 0.05f, 1e-4f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(silent->IsPlaying(first.voice));
    EXPECT_TRUE(silent->IsPlaying(second.voice));

    // Stop silences everything the source plays.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(silent->IsPlaying(first.voice));
    EXPECT_FALSE(silent->IsPlaying(second.voice));
}

TEST_F(AudioSources, GainsFollowTheMixerWithinTheFrame) {
    AudioSource& source = MakeSource("SFX", AudioGroup::Effects);
    source.clip = song;
    source.loop = true;
    source.Play();
    source.PlayOneShot(boom, 0.5f);
    // Events come in call order, so the first carries the looping sound's voice and the second the
    // one-shot's.
    const int main = silent->events()[0].voice;
    const int shot = silent->events()[1].voice;
    Step();
    mixer->SetFloat("SFXVolume", 0.0f);
    mixer->SetFloat("MasterVolume", -6.0206f);
    // One Step has to carry the new levels to voices already sounding. Effects is now 1 and master
    // 0.5, so the main voice gets 0.5 and the one-shot, with its scale of 0.5, gets 0.25.
    Step();
    EXPECT_NEAR(silent->VoiceGain(main), 0.5f, 1e-4f);
    EXPECT_NEAR(silent->VoiceGain(shot), 0.25f, 1e-4f);
    source.volume = 0.2f;
    Step();
    // The source's own volume is followed too: 0.2 * 0.5 gives 0.1.
    EXPECT_NEAR(silent->VoiceGain(main), 0.1f, 1e-4f);
    mixer->SetFloat("MasterVolume", -80.0f);
    Step();
    EXPECT_EQ(silent->VoiceGain(main), 0.0f);
}

TEST_F(AudioSources, SoundsEndAfterTheirClipUnlessTheyLoop) {
    AudioSource& looping = MakeSource("Music", AudioGroup::Music);
    looping.clip = blip;
    looping.loop = true;
    looping.Play();
    AudioSource& once = MakeSource("SFX", AudioGroup::Effects);
    once.clip = blip;
    once.Play();
    StepSeconds(0.1f);
    EXPECT_TRUE(once.isPlaying());
    // The clip lasts 0.2 seconds: at 0.1 it is half played, and at 0.25 in total it is over, while
    // the looping source with the same clip carries on.
    StepSeconds(0.15f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
}

TEST_F(AudioSources, PlayOnAwakeStartsWhenActiveAndDeactivatingStops) {
    GameObject& object = SceneManager::GetActiveScene().Create("Music");
    // The object is inactive before the source is added, so the clip and playOnAwake can be set
    // before the source wakes. Otherwise it could wake with neither.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = song;
    source.loop = true;
    source.playOnAwake = true;
    EXPECT_TRUE(silent->events().empty());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(silent->events().size(), 2u);
    EXPECT_EQ(silent->events()[1].kind, Kind::Stop);

    // A disabled source stays silent when asked to play.
    object.SetActive(true);
    source.SetEnabled(false);
    // Switching the object on and the source off may record events of their own, so the list is
    // emptied just before the calls under test.
    silent->ClearEvents();
    const bool quiet = Log::SetQuiet(true);
    source.Play();
    source.PlayOneShot(blip);
    Log::SetQuiet(quiet);
    EXPECT_TRUE(silent->events().empty());
}

TEST_F(AudioSources, DestroyingTheSourceStopsItsSounds) {
    AudioSource& source = MakeSource("Music", AudioGroup::Music);
    source.clip = song;
    source.loop = true;
    source.Play();
    // The voice number is read now because the source cannot be asked once it has been destroyed.
    const int voice = silent->events()[0].voice;
    Destroy(source.gameObject());
    Step();
    EXPECT_FALSE(silent->IsPlaying(voice));
}

TEST_F(AudioSources, ANewBackendNeverReceivesVoicesOfTheOldOne) {
    AudioSource& before = MakeSource("Old", AudioGroup::Music);
    before.clip = song;
    before.loop = true;
    before.Play();

    // From here on fresh is the backend to ask, as silent still points to the one replaced.
    auto& fresh = static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
    EXPECT_FALSE(before.isPlaying());
    AudioSource& after = MakeSource("New", AudioGroup::Music);
    after.clip = song;
    after.loop = true;
    after.Play();
    // The old source's voice number may equal the new source's; stopping it must not touch the new sound.
    before.Stop();
    EXPECT_TRUE(after.isPlaying());
    // The single event is the Play of the new source; a Stop sent on behalf of the old one would
    // make it two.
    EXPECT_EQ(fresh.events().size(), 1u);
}

TEST(AudioBackend, HeadlessDefaultIsTheSilentRecorder) {
    EXPECT_STREQ(AudioBackend::InstallDefault(true).name(), "silent");
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioBackend::Current()), nullptr);
    // Installing nullptr does not leave Current without a backend: the silent one answers again.
    AudioBackend::Install(nullptr);
    EXPECT_STREQ(AudioBackend::Current().name(), "silent");
}

}  // namespace
}  // namespace tw::test
