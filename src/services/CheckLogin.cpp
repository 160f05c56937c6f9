/*
 * Saves progress when the application loses focus, unless limitFailedLogins returns true;
 * regaining focus only clears loginOnFocus.
 */
#include "services/CheckLogin.h"

#include "engine/Singleton.h"
#include "save/ProgressManager.h"
#include "services/PlayGamesScript.h"

namespace tw {

Ref<CheckLogin> CheckLogin::instance;

void CheckLogin::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
}

void CheckLogin::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        loginOnFocus = false;
        return;
    }
    Ref<PlayGamesScript> games = PlayGamesScript::instance;
    // With no PlayGamesScript instance the save still goes ahead.
    if (games && games->limitFailedLogins()) return;
    ProgressManager::Instance().SaveProgress(true);
}

}  // namespace tw
