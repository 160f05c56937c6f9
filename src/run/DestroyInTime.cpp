/*
 * Schedules removal or hiding by the names registered in the constructor.
 */
#include "run/DestroyInTime.h"

#include "engine/GameObject.h"

namespace tw {

DestroyInTime::DestroyInTime() {
    Invokable("destroyObject", [this] { Destroy(gameObject()); });
    Invokable("hideObject", [this] { gameObject().SetActive(false); });
}

void DestroyInTime::Start() {
    // destroy is read once here; clearing it later cancels nothing.
    if (destroy) Invoke("destroyObject", timeToDestroy);
}

void DestroyInTime::Init() { Invoke("hideObject", timeToDestroy); }

}  // namespace tw
