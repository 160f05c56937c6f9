#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace tw {

/// The rule of the game's single-instance components, called from their Awake: the first live one
/// becomes `instance` (surviving scene changes when `persistent`); a later copy destroys its own
/// object, switched off first so that nothing on it or below it starts in the meantime. Returns false
/// for such a copy, whose Awake should stop there. The Ref empties by itself when the instance is
/// destroyed, so no OnDestroy bookkeeping is needed.
template <class T>
bool ClaimInstance(Ref<T>& instance, T& self, bool persistent) {
    if (instance && instance.get() != &self) {
        self.gameObject().SetActive(false);
        Destroy(self.gameObject());
        return false;
    }
    instance = Ref<T>(self);
    if (persistent) DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace tw
