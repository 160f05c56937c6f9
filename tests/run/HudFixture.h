#pragma once
// The match's interface built in code, for the tests of the HUD and the match manager.
//
// BuildHud() makes a root "Canvas" (Canvas, CanvasScaler at 1080 x 1920, an Animator without a
// controller, whose trigger log the tests read) carrying the HUDManager, with:
//   labels ScoreText, MoneyText, HighScoreText, MatchScore, GameOverText; the image TimeBar;
//   the buttons pause, home, album, continueButton, retry;
//   "fadeBackground", "fadeBackgroundAd" (switched off);
//   the banners "milestone" and "newRecordMilestone" (switched off; a label, an entry tween that
//   rises into place, a colour tween that fades the label out, and a DestroyInTime that hides them);
//   "hiscore" (switched off, its entry tween disabled);
//   "rematchPanel" (switched off): RematchPanel, an entry tween, the bar "adTimeBar" and the
//   buttons y and n as the panel's yes and no.
// BuildAudio() makes an AudioManager whose effect clips are named after their fields, and the fixture
// installs the silent backend so that tests can count what was played.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioBackend.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SilentAudioBackend.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedTextColor.h"
#include "frontend/AudioManager.h"
#include "run/DestroyInTime.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/RematchPanel.h"
#include "support/TestClips.h"

namespace tw::test {

/// Tuning of the test interface.
struct HudTuning {
    static constexpr float kBannerEntryTime = 0.3f;
    static constexpr float kBannerShownFor = 1.5f;
    static constexpr Color kMilestoneColor{1.0f, 0.8f, 0.1f, 1.0f};
    static constexpr Color kRecordColor{0.2f, 0.6f, 1.0f, 1.0f};
};

inline GameObject& MakeHudElement(GameObject& parent, const std::string& name, Vector2 position,
                                  Vector2 size) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rt = RectTransform::Of(object);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return object;
}

inline Text& MakeHudLabel(GameObject& parent, const std::string& name, Vector2 position, int fontSize) {
    Text& label = MakeHudElement(parent, name, position, {800, 200}).AddComponent<Text>();
    label.fontSize = fontSize;
    return label;
}

inline Button& MakeHudButton(GameObject& parent, const std::string& name, Vector2 position) {
    GameObject& object = MakeHudElement(parent, name, position, {200, 200});
    object.AddComponent<Image>();
    return object.AddComponent<Button>();
}

/// A banner as the scene data gives it, switched off until the HUD shows it.
inline GameObject& MakeBanner(GameObject& canvas, const std::string& name, Color designed) {
    GameObject& banner = MakeHudElement(canvas, name, {0, 0}, {900, 200});
    banner.SetActive(false);
    Text& label = banner.AddComponent<Text>();
    label.color = designed;
    label.fontSize = 120;
    auto& entry = banner.AddComponent<AnimatedEntry>();
    entry.offset = true;
    entry.startPos = {0.0f, -150.0f, 0.0f};
    entry.startScale = Vector3::zero();
    entry.effectTime = HudTuning::kBannerEntryTime;
    auto& fade = banner.AddComponent<AnimatedTextColor>();
    fade.targetColor = {designed.r, designed.g, designed.b, 0.0f};
    fade.duration = HudTuning::kBannerShownFor;
    auto& hide = banner.AddComponent<DestroyInTime>();
    hide.destroy = false;
    hide.timeToDestroy = HudTuning::kBannerShownFor;
    return banner;
}

/// The HUD of this file's header comment, on a new root "Canvas" of `scene`.
inline HUDManager& BuildHud(Scene& scene) {
    GameObject& canvas = scene.Create("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 1.0f;
    canvas.AddComponent<Animator>();
    auto& hud = canvas.AddComponent<HUDManager>();
    hud.canvas = Ref<GameObject>(canvas);

    hud.ScoreText = MakeHudLabel(canvas, "ScoreText", {0, 800}, 150);
    hud.MoneyText = MakeHudLabel(canvas, "MoneyText", {350, 880}, 60);
    hud.HighScoreText = MakeHudLabel(canvas, "HighScoreText", {-350, 880}, 60);
    hud.TimeBar = MakeHudElement(canvas, "TimeBar", {0, 700}, {900, 60}).AddComponent<Image>();

    GameObject& fade = MakeHudElement(canvas, "fadeBackground", {0, 0}, {1080, 1920});
    fade.AddComponent<Image>().color = {0, 0, 0, 0.6f};
    fade.SetActive(false);
    hud.fadeBackground = Ref<GameObject>(fade);
    hud.GameOverText = MakeHudLabel(fade, "GameOverText", {0, 500}, 100);
    hud.MatchScore = MakeHudLabel(fade, "MatchScore", {0, 250}, 100);
    hud.EndReasonText = MakeHudLabel(fade, "EndReason", {0, 380}, 50);
    hud.CoinsEarnedText = MakeHudLabel(fade, "CoinsEarned", {0, 150}, 50);
    GameObject& ready = MakeHudElement(canvas, "ReadyCue", {0, 200}, {600, 180});
    MakeHudLabel(ready, "Text", {0, 0}, 90);
    ready.SetActive(false);
    hud.readyCue = Ref<GameObject>(ready);

    hud.milestone = Ref<GameObject>(MakeBanner(canvas, "milestone", HudTuning::kMilestoneColor));
    hud.newRecordMilestone = Ref<GameObject>(MakeBanner(canvas, "newRecordMilestone", HudTuning::kRecordColor));

    GameObject& badge = MakeHudElement(canvas, "hiscore", {0, 100}, {300, 120});
    badge.SetActive(false);
    badge.AddComponent<AnimatedEntry>().SetEnabled(false);
    hud.hiscore = Ref<GameObject>(badge);

    GameObject& adFade = MakeHudElement(canvas, "fadeBackgroundAd", {0, 0}, {1080, 1920});
    adFade.AddComponent<Image>().color = {0, 0, 0, 0.6f};
    adFade.SetActive(false);
    hud.fadeBackgroundAd = Ref<GameObject>(adFade);

    GameObject& panel = MakeHudElement(canvas, "rematchPanel", {0, 0}, {900, 700});
    panel.SetActive(false);
    auto& countdown = panel.AddComponent<RematchPanel>();
    countdown.adTimeBar = MakeHudElement(panel, "adTimeBar", {0, 200}, {800, 40}).AddComponent<Image>();
    hud.y = MakeHudButton(panel, "y", {-200, -200});
    hud.n = MakeHudButton(panel, "n", {200, -200});
    countdown.yes = hud.y;
    countdown.no = hud.n;
    auto& panelEntry = panel.AddComponent<AnimatedEntry>();
    panelEntry.animateOnStart = true;
    panelEntry.revertVarsWhenFinished = true;
    panelEntry.startScale = Vector3::zero();
    panelEntry.effectTime = 0.2f;
    hud.rematchPanel = Ref<GameObject>(panel);

    hud.pause = MakeHudButton(canvas, "pause", {-420, 820});
    hud.home = MakeHudButton(canvas, "home", {-250, -600});
    hud.album = MakeHudButton(canvas, "album", {0, -600});
    hud.retry = MakeHudButton(canvas, "retry", {250, -600});
    hud.continueButton = MakeHudButton(canvas, "continueButton", {0, -300});
    return hud;
}

/// The triggers fired so far on the state machine of the object named "Canvas".
inline std::vector<std::string> CanvasTriggers() {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas || !canvas->GetComponent<Animator>()) return {};
    return canvas->GetComponent<Animator>()->triggerLog();
}

/// An AudioManager with a music source, an effects source and one named clip per effect.
inline AudioManager& BuildAudio(Scene& scene) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->ExposeParameter("MasterVolume", AudioGroup::Master, 0.0f);
    mixer->ExposeParameter("MusicVolume", AudioGroup::Music, 0.0f);
    mixer->ExposeParameter("SFXVolume", AudioGroup::Effects, 0.0f);
    GameObject& root = scene.Create("AudioManager");
    auto& music = root.CreateChild("Music").AddComponent<AudioSource>();
    music.mixer = mixer;
    music.outputGroup = AudioGroup::Music;
    auto& effects = root.CreateChild("SFX").AddComponent<AudioSource>();
    effects.mixer = mixer;
    effects.outputGroup = AudioGroup::Effects;
    auto& audio = root.AddComponent<AudioManager>();
    audio.audMixer = mixer;
    audio.MainMenuMusic = SilentClip("MainMenuMusic", 4.0f);
    audio.GameMusic = SilentClip("GameMusic", 4.0f);
    audio.milestoneSound = SilentClip("milestoneSound", 0.2f);
    audio.newStickerSound = SilentClip("newStickerSound", 0.2f);
    audio.buttonSound = SilentClip("buttonSound", 0.1f);
    audio.collectButtonSound = SilentClip("collectButtonSound", 0.1f);
    audio.stepSound = SilentClip("stepSound", 0.1f);
    audio.jumpSound = SilentClip("jumpSound", 0.1f);
    audio.crouchSound = SilentClip("crouchSound", 0.1f);
    audio.deathSound = SilentClip("deathSound", 0.1f);
    audio.coinSound = SilentClip("coinSound", 0.1f);
    audio.clockSound = SilentClip("clockSound", 0.1f);
    return audio;
}

/// A match manager with no player (so its bar never runs), drawing from themes of these names.
inline GameManager& BuildBareMatchManager(Scene& scene, const std::vector<std::string>& themes) {
    GameObject& object = scene.Create("GameManager");
    object.SetActive(false);
    auto& manager = object.AddComponent<GameManager>();
    for (const std::string& name : themes) {
        LevelSkin skin;
        skin.LevelName = name;
        manager.LevelSkins.push_back(skin);
    }
    object.SetActive(true);
    return manager;
}

/// Adds to a world fixture a 1080 x 1920 screen (put back afterwards), a fresh event system and the
/// silent audio backend, with helpers to build the HUD and the audio manager and count played effects.
template <class World>
class WithHud : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
        silent = &static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
    }
    void TearDown() override {
        World::TearDown();
        AudioBackend::Install(nullptr);
        EventSystem::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    static Scene& scene() { return SceneManager::GetActiveScene(); }

    /// One-shot plays of the clip of that name so far.
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count_if(silent->events().begin(), silent->events().end(), [&](const auto& e) {
            return e.kind == SilentAudioBackend::EventKind::OneShot && e.clip == clip;
        }));
    }

    SilentAudioBackend* silent = nullptr;
};

}  // namespace tw::test
