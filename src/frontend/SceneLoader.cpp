/*
 * Changes scenes behind a curtain and keeps the album scene loaded between visits. At start
 * PreloadAlbum waits for sign-in and progress, loads the album, waits for the languages and then
 * starts the first change, to MainMenu. Each change runs as a LoadingScene routine: it loads the
 * target without activating it, waits until the curtain covers, cleans up the old scene and only
 * then lets the new one in. Changes may overlap, so m_changes counts those under way and
 * loadingScene tells whether there are any.
 */
#include "frontend/SceneLoader.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"
#include "engine/Singleton.h"
#include "frontend/SceneTransition.h"
#include "progression/Characters.h"
#include "progression/RosterLoader.h"
#include "save/ProgressManager.h"
#include "services/PlayGamesScript.h"
#include "words/LocalizationManager.h"

namespace tw {

Ref<SceneLoader> SceneLoader::instance;
SceneLoader::AlbumCalls SceneLoader::album;

namespace {

constexpr const char* kAlbum = "Album";

bool LeavesAMatch(const std::string& scene) { return scene == "Game" || scene == "Tutorial"; }

bool SignedInAndLoaded() {
    // A missing games service counts as not finished, so PreloadAlbum waits until one exists.
    return PlayGamesScript::instance && PlayGamesScript::instance->LoggingFinished &&
           ProgressManager::Instance().ProgressHasLoaded;
}

void Call(const std::function<void()>& albumCall) {
    // Calling an empty std::function throws, so album hooks that were not set are skipped.
    if (albumCall) albumCall();
}

}  // namespace

void SceneLoader::Awake() { ClaimInstance(instance, *this, true); }

void SceneLoader::Start() {
    // Only the copy that holds the instance preloads, or a duplicate would load the album a second
    // time.
    if (instance.get() == this) StartRoutine("PreloadAlbum", PreloadAlbum());
}

void SceneLoader::LoadScene(const std::string& sceneName) { StartRoutine("LoadingScene", LoadingScene(sceneName)); }

// Without a loader the scene is changed directly, with no curtain and without the save
// LoadingScene makes on leaving a match.
void SceneLoader::Change(const std::string& sceneName) {
    if (instance)
        instance->LoadScene(sceneName);
    else
        SceneManager::LoadScene(sceneName);
}

SceneTransition* SceneLoader::FindSceneTransition() {
    GameObject* curtain = Find("SceneTransition");
    return curtain ? curtain->GetComponent<SceneTransition>() : nullptr;
}

void SceneLoader::SetRandomAnim() {
    if (Characters::instance) {
        charactesAnimIdx = Characters::instance->getListCharacters(numStickersInSceneTransition);
        // The curtain shows them in a moment: have them drawn (or read back) on the art workers now.
        DrawStickersAhead(Characters::instance->CharactersArray, charactesAnimIdx);
    } else
        charactesAnimIdx.clear();
}

// For the album its own curtain is used. Otherwise the curtain found in the scene comes first and
// the album's is the fallback.
void SceneLoader::SetStoredAnim(bool targetIsAlbum) {
    currentSceneTransition.reset();
    if (!targetIsAlbum) currentSceneTransition = FindSceneTransition();
    if (!currentSceneTransition) currentSceneTransition = albumSceneTransition;
    if (currentSceneTransition) currentSceneTransition->SetTransitionStickers(charactesAnimIdx, targetIsAlbum);
}

Routine SceneLoader::PreloadAlbum() {
    while (!SignedInAndLoaded()) {
        Log::Info("LOADING");
        co_await NextFrame{};
    }

    // The album stays alive for the rest of the run; until it exists there is nothing to preload.
    if (SceneRegistry::Has(kAlbum)) {
        // Additive, so the scene now showing stays while the album loads beside it.
        std::shared_ptr<AsyncOperation> albumLoad = SceneManager::LoadAsync(kAlbum, LoadSceneMode::Additive);
        auto albumLoaded = [albumLoad] { return albumLoad->isDone(); };
        co_await WaitUntil{albumLoaded};
        AlbumScene = Find("AlbumScene");
        if (GameObject* curtain = Find("AlbumSceneTransition"))
            albumSceneTransition = curtain->GetComponent<SceneTransition>();
        SetRandomAnim();
        SetStoredAnim(true);
        if (AlbumScene) AlbumScene->SetActive(false);
    }

    // Started as soon as the language manager is there; the wait has no limit.
    bool started = false;
    // The manager is looked up again on each pass because it may appear late; started keeps
    // inicializaDic to a single call.
    while (true) {
        LocalizationManager* languages = LocalizationManager::instance.get();
        if (languages && !started) {
            languages->inicializaDic();
            started = true;
        }
        if (languages && languages->getReady()) break;
        co_await EndOfFrame{};
    }

    if (LoadingCanvas) LoadingCanvas->SetActive(true);
    anim = currentSceneTransition ? currentSceneTransition->GetComponent<Animator>() : nullptr;
    StartRoutine("LoadingScene", LoadingScene("MainMenu"));
}

// The name is taken by value because the routine outlives the call that started it.
Routine SceneLoader::LoadingScene(std::string targetSceneName) {
    // A change to nowhere would hold the curtain forever: refuse it before anything moves.
    if (!SceneRegistry::Has(targetSceneName)) {
        Log::Warning("SceneLoader: no scene named '" + targetSceneName + "'; staying here");
        co_return;
    }
    // Counted only after the refusal above, which returns without lowering the count.
    ++m_changes;
    loadingScene = true;
    const float began = Time::realtimeSinceStartup();
    // Read now, since the active scene is a different one by the time the log line is written.
    const std::string current = SceneManager::ActiveSceneName();
    const bool fromAlbum = current == kAlbum;

    // The local write (no cloud copy exists, so this is the same file write as SaveLocal).
    if (LeavesAMatch(current)) ProgressManager::Instance().SaveProgress(false);

    std::shared_ptr<AsyncOperation> load = SceneManager::LoadAsync(targetSceneName, LoadSceneMode::Single);
    load->allowSceneActivation = false;

    SetRandomAnim();
    SetStoredAnim(false);

    // Must be cleared before the animation is fired: a true left by the previous change would end
    // the wait for the curtain at once.
    fadeInEnded = false;
    if (LoadingCanvas) LoadingCanvas->SetActive(true);

    Ref<Animator> machine;
    if (fromAlbum) {
        if (albumSceneTransition) machine = albumSceneTransition->GetComponent<Animator>();
    } else if (GameObject* curtain = Find("SceneTransition")) {
        machine = curtain->GetComponent<Animator>();
    }
    anim = machine;
    if (machine) {
        machine->SetEnabled(true);
        if (current == "Loading")
            machine->SetBool("Loader", true);
        else
            machine->SetTrigger("FadeIn");
    } else {
        // With no animator there is no fade to wait for, so the curtain counts as covering
        // already.
        fadeInEnded = true;
    }

    currentSceneTransition = fromAlbum ? albumSceneTransition : Ref<SceneTransition>(FindSceneTransition());
    if (currentSceneTransition) currentSceneTransition->SetPanelActive(true);

    // A curtain that goes away before covering (another change let its scene go) cannot report.
    auto covered = [this, machine] { return fadeInEnded || !machine; };
    co_await WaitUntil{covered};

    if (currentSceneTransition) currentSceneTransition->SetPanelActive(false);
    if (fromAlbum) {
        Call(album.ClearPoppedUp);
        Call(album.AnimateCollectionNameOut);
    }
    // Done while the curtain covers and before the new scene is activated, so only text objects
    // registered up to now are dropped.
    if (LocalizationManager::instance) LocalizationManager::instance->clearTextObjects();

    // Activation is held back, so the wait is for 0.9 and not for isDone as in PreloadAlbum.
    auto ready = [load] { return load->progress() >= 0.9f; };
    co_await WaitUntil{ready};

    // The album and its curtain are kept, so its animator has to be put back by hand for the next
    // visit.
    if (fromAlbum && anim) anim->SetTrigger("Idle");

    // This block and the next are not exclusive: going from MainMenu to Album passes through both
    // and waits animDuration twice, while going from Album to MainMenu passes through neither.
    if (targetSceneName == kAlbum) {
        // The kept album was labelled in the language of its last visit: the language may have changed since.
        Call(album.setTitleText);
        currentSceneTransition = albumSceneTransition;
        co_await WaitRealtime{animDuration};
        if (albumSceneTransition) albumSceneTransition->SetPanelActive(false);
    }
    if (!fromAlbum) {
        Ref<SceneTransition> holding = FindSceneTransition();
        currentSceneTransition = holding;
        if (holding) holding->SetPanelActive(true);
        co_await WaitRealtime{animDuration};
        if (holding) holding->SetPanelActive(false);
    }
    if (fromAlbum) {
        // The album is switched off rather than unloaded, and its panel is put back on ready for
        // the next visit.
        if (AlbumScene) AlbumScene->SetActive(false);
        if (albumSceneTransition) albumSceneTransition->SetPanelActive(true);
    }

    load->allowSceneActivation = true;
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.2f", Time::realtimeSinceStartup() - began);
    Log::Info("scene change " + current + " -> " + targetSceneName + ": curtain up for " + seconds + " s");
    // With two changes overlapping, the first to finish lowers the count from 2 to 1, so
    // loadingScene stays true and the overlay is left up; the second reaches 0 and hides it.
    --m_changes;
    loadingScene = m_changes > 0;
    co_await NextFrame{};
    // The new scene is in: the overlay goes unless another change has started meanwhile.
    if (!loadingScene && LoadingCanvas) LoadingCanvas->SetActive(false);
}

}  // namespace tw
