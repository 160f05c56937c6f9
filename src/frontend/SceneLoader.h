#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class Animator;
class GameObject;
class SceneTransition;

/// Performs every scene change behind a curtain of character stickers: saves when a match is left,
/// loads the next scene in the background with its activation held, covers the screen, holds the
/// curtain for a real-time moment and lets the new scene in. At start-up it waits for the sign-in and
/// the progress, preloads the album once, has the language files loaded and opens the main menu.
/// One long-lived instance, made by the "Loading" scene.
class SceneLoader : public Component {
public:
    static constexpr int kDefaultStickers = 47;

    static Ref<SceneLoader> instance;

    /// Root object of the preloaded album ("AlbumScene").
    Ref<GameObject> AlbumScene;
    /// The album's own curtain ("AlbumSceneTransition").
    Ref<SceneTransition> albumSceneTransition;
    /// The curtain in use by the current change.
    Ref<SceneTransition> currentSceneTransition;
    /// Real-time seconds the curtain stays up once the next scene is ready (scene data).
    float animDuration = 1.0f;
    /// The state machine of the curtain being animated.
    Ref<Animator> anim;
    bool fadeInEnded = true;
    int numStickersInSceneTransition = kDefaultStickers;
    /// A scene change is under way.
    bool loadingScene = false;
    /// The loading overlay shown while a change runs (scene data).
    Ref<GameObject> LoadingCanvas;
    /// Character indices of the current curtain.
    std::vector<int> charactesAnimIdx;

    /// What the loader asks of the album's manager while the album is the scene being left or dressed.
    /// The album fills these in when it wakes; until it exists they stay empty and are skipped.
    struct AlbumCalls {
        std::function<void()> ClearPoppedUp;
        std::function<void()> AnimateCollectionNameOut;
        std::function<void()> setTitleText;
    };
    static AlbumCalls album;

    void Awake() override;
    void Start() override;

    /// Starts the change to `sceneName` (the routine "LoadingScene").
    void LoadScene(const std::string& sceneName);
    /// Changes to `sceneName` behind the curtain when the loader runs; a scene opened on its own (a
    /// developer's --scene) has no loader and changes directly.
    static void Change(const std::string& sceneName);
    /// The scene change routine; an unknown scene is refused (logged) and nothing changes.
    Routine LoadingScene(std::string targetSceneName);
    /// The start-up routine: sign-in and progress, the album, the language files, then "MainMenu".
    Routine PreloadAlbum();

    bool IsLoadingScene() const { return loadingScene; }
    /// The curtain has covered the screen (SceneTransition::SendFadeInEnded).
    void FadeInEnded() { fadeInEnded = true; }
    /// Draws a fresh set of distinct characters for the next curtain.
    void SetRandomAnim();
    /// Chooses the curtain (the scene's "SceneTransition", else the album's) and dresses it.
    void SetStoredAnim(bool targetIsAlbum);

    /// The curtain on the active scene object named "SceneTransition", if there is one.
    static SceneTransition* FindSceneTransition();

private:
    /// Changes under way; a change asked for during another keeps loadingScene set until both ended.
    int m_changes = 0;
    /// The scene of the change asked for last.
    std::string m_lastTarget;
};

}  // namespace tw
