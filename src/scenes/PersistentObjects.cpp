#include "scenes/PersistentObjects.h"

#include <malloc.h>

#include <memory>
#include <string>

#include "content/ArtAhead.h"
#include "content/ArtCache.h"
#include "content/DiskCache.h"
#include "content/SoundSynth.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/FocusNavigator.h"
#include "engine/RectTransform.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "frontend/AudioManager.h"
#include "frontend/KeyBindings.h"
#include "frontend/NoticeBanner.h"
#include "frontend/SaveRefusedNotice.h"
#include "progression/Characters.h"
#include "progression/RosterLoader.h"
#include "progression/StatisticsManager.h"
#include "scenes/SceneKit.h"
#include "services/AdController.h"
#include "services/CheckLogin.h"
#include "services/HouseAdverts.h"
#include "services/HouseRewardCard.h"
#include "services/PlayGamesScript.h"
#include "scenes/ServiceScreensData.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

// Group levels at launch; unmuting returns a group to -10 dB, so start there.
constexpr float kMasterStartDb = 0.0f;
constexpr float kMusicStartDb = -10.0f;
constexpr float kEffectsStartDb = -10.0f;

void BuildAudioManager(Scene& scene) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("MasterVolume", AudioGroup::Master, kMasterStartDb);
    mixer->ExposeParameter("MusicVolume", AudioGroup::Music, kMusicStartDb);
    mixer->ExposeParameter("SFXVolume", AudioGroup::Effects, kEffectsStartDb);

    GameObject& root = scene.Create("AudioManager");
    auto& music = root.CreateChild("Music").AddComponent<AudioSource>();
    music.mixer = mixer;
    music.outputGroup = AudioGroup::Music;
    music.clip = SoundSynth::Music(MusicLoop::Menu);
    music.loop = true;
    music.playOnAwake = true;
    auto& effects = root.CreateChild("SFX").AddComponent<AudioSource>();
    effects.mixer = mixer;
    effects.outputGroup = AudioGroup::Effects;

    auto& audio = root.AddComponent<AudioManager>();
    audio.audMixer = mixer;
    audio.MainMenuMusic = SoundSynth::Music(MusicLoop::Menu);
    audio.GameMusic = SoundSynth::Music(MusicLoop::Game);
    audio.buttonSound = SoundSynth::Effect(SoundEffect::Button);
    audio.collectButtonSound = SoundSynth::Effect(SoundEffect::CollectButton);
    audio.shopEntranceSound = SoundSynth::Effect(SoundEffect::ShopEntrance);
    audio.openPackSound = SoundSynth::Effect(SoundEffect::OpenPack);
    audio.milestoneSound = SoundSynth::Effect(SoundEffect::Milestone);
    audio.newStickerSound = SoundSynth::Effect(SoundEffect::NewSticker);
    audio.repeatedStickerSound = SoundSynth::Effect(SoundEffect::RepeatedSticker);
    audio.stepSound = SoundSynth::Effect(SoundEffect::Step);
    audio.jumpSound = SoundSynth::Effect(SoundEffect::Jump);
    audio.crouchSound = SoundSynth::Effect(SoundEffect::Crouch);
    audio.coinSound = SoundSynth::Effect(SoundEffect::Coin);
    audio.clockSound = SoundSynth::Effect(SoundEffect::Clock);
    audio.deathSound = SoundSynth::Effect(SoundEffect::Death);
    audio.reviveSound = SoundSynth::Effect(SoundEffect::Revive);
}

/// Keeps only the art of the screen on show: every few seconds it lets go of the stickers no screen drew
/// meanwhile (read back from the disk cache when a screen shows them next), and hands the heap that the
/// pictures of screens gone left free back to the system, which malloc alone would keep.
class ArtOnShow : public Component {
public:
    float everySeconds = 3.0f;

    void Update() override {
        m_waited += Time::unscaledDeltaTime();
        if (m_waited < everySeconds) return;
        m_waited = 0.0f;
        // Only what can be read back from the disk cache is worth letting go: drawing it again is not.
        if (!DiskCache::Current()) return;
        if (auto* characters = GetComponent<Characters>()) ReleaseUnshownStickers(characters->CharactersArray);
        malloc_trim(0);
    }

private:
    float m_waited = 0.0f;
};

/// The roster, built after the games service's sign-in (which loads the progress) because it takes
/// its lists from the loaded record. Filled before it wakes; refused data leaves it out.
void BuildCharacters(Scene& scene) {
    auto roster = GameObject::New("Characters");
    auto& characters = roster->AddComponent<Characters>();
    roster->AddComponent<ArtOnShow>().everySeconds = 3.0f;
    std::string error;
    if (!FillCharacters(characters, &error)) {
        Log::Error("No character roster: " + error);
        return;
    }
    // Persistent by its own Awake, which runs as the object enters the scene.
    scene.Adopt(std::move(roster));
}

/// Reads the language files as soon as the manager beside it has woken: built straight into the
/// persistent scene that is at once, built into the "Loading" scene it is when that scene activates.
/// The reading itself is done before the first wait of the routine, so every label that starts later
/// finds its text. Used when a run starts elsewhere than on the loading screen.
class LoadTextsOnWake : public Component {
public:
    void Awake() override {
        auto* manager = GetComponent<LocalizationManager>();
        // A second copy of the manager has already destroyed itself: the live one has its texts.
        if (manager && LocalizationManager::instance.get() == manager) manager->inicializaDic();
    }
};

void BuildLocalization(Scene& scene, bool readTexts) {
    GameObject& object = scene.Create("LocalizationManager");
    object.AddComponent<LocalizationManager>();
    if (readTexts) object.AddComponent<LoadTextsOnWake>();
}

/// The line of news over every scene, above every other canvas; touches pass through it.
void BuildNotices(Scene& scene) {
    using namespace kit;
    GameObject& canvas = RootCanvas(scene, "Notices");
    canvas.GetComponent<Canvas>()->sortingOrder = 1000;
    Image& plate = Picture(canvas, "NoticePlate", AlongBottom(200, {980, 170}),
                           PillArt(980, 170, Color(0.08f, 0.06f, 0.2f, 0.88f), "notice"), false);
    Text& line = Label(plate.gameObject(), "NoticeText", Filling(24), "",
                       {44, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Fitted(line, 28, 44);
    plate.gameObject().SetActive(false);
    auto& notices = canvas.AddComponent<NoticeBanner>();
    notices.panel = &plate.gameObject();
    notices.label = &line;
    notices.shownFor = 5.0f;  // long enough to read two lines
    canvas.AddComponent<SaveRefusedNotice>();
}

/// The ring around the focused button, over every page and panel, under the scene curtain (it goes with
/// the page the curtain hides) and the notices.
void BuildFocusRing(Scene& scene) {
    // One ring for the whole run: a later build (the loading screen's) keeps the first.
    if (FocusNavigator::Current()) return;
    GameObject& object = scene.Create("FocusNavigator");
    DontDestroyOnLoad(object);
    RectTransform::Of(object);
    object.AddComponent<Canvas>().sortingOrder = 890;
    auto& navigator = object.AddComponent<FocusNavigator>();
    navigator.ringColor = Color(1.0f, 0.85f, 0.1f, 1.0f);
    navigator.thickness = 8.0f;
    navigator.margin = 6.0f;
}

}  // namespace

void BuildPersistentObjects(Scene& scene, bool readTexts) {
    // The roster and the menu need these pictures at once: spread their drawing over every core.
    DrawLaunchArtAhead(ArtCache::Shared());

    auto& games = scene.Create("PlayGamesScript");
    auto& playGames = games.AddComponent<PlayGamesScript>();
    playGames.maxFailedLogins = 2;

    auto& focus = scene.Create("CheckLogin");
    auto& checkLogin = focus.AddComponent<CheckLogin>();
    checkLogin.loginOnFocus = false;
    checkLogin.saveOnDefocuss = true;

    // After the sign-in, which has loaded the record that holds the chosen language.
    BuildLocalization(scene, readTexts);
    BuildCharacters(scene);
    BuildServiceScreens(scene);
    scene.Create("AdController").AddComponent<AdController>();
    // On the desktop the rewarded adverts are the game's own reward card; there are no others.
    BuildHouseRewardCard(scene);
    AdvertBackend::Install(std::make_unique<HouseAdverts>());
    BuildAudioManager(scene);
    // The player's keys, read again at each launch.
    KeyBindings::Current().Load();
    KeyBindings::Current().Apply();
    scene.Create("StatisticsManager").AddComponent<StatisticsManager>();
    BuildNotices(scene);
    BuildFocusRing(scene);
}

}  // namespace tw
