#include "collection/AlbumScene.h"

#include "collection/AlbumManager.h"
#include "engine/GameObject.h"

namespace tw {

Ref<AlbumScene> AlbumScene::instance;

// Decided at creation rather than at the first frame: the start-up switches the album off as soon as
// it is loaded, possibly before its first frame, and the kept root must be known by then.
void AlbumScene::Awake() {
    if (!instance) {
        instance = ref<AlbumScene>();
        DontDestroyOnLoad(gameObject());
        return;
    }
    if (instance.get() == this) return;
    // Switched off first so that nothing under the copy wakes up or starts before it goes.
    gameObject().SetActive(false);
    Destroy(gameObject());
    instance->gameObject().SetActive(true);
    if (AlbumManager::instance) {
        // The screen may have changed shape while the album was out of sight.
        AlbumManager::instance->ApplyPendingLayout();
        AlbumManager::instance->UpdateAlbum();
    }
}

}  // namespace tw
