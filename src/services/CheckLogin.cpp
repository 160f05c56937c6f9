#include "services/CheckLogin.h"

#include "save/ProgressManager.h"
#include "services/PlayGamesScript.h"

namespace tw {

Ref<CheckLogin> CheckLogin::instance;

void CheckLogin::Awake() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = ref<CheckLogin>();
    DontDestroyOnLoad(gameObject());
}

void CheckLogin::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void CheckLogin::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        loginOnFocus = false;
        return;
    }
    Ref<PlayGamesScript> games = PlayGamesScript::instance;
    if (games && games->limitFailedLogins()) return;
    ProgressManager::Instance().SaveProgress(true);
}

}  // namespace tw
