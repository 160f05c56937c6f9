#include "scenes/PersistentObjects.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/CheckLogin.h"
#include "services/PlayGamesScript.h"

namespace tw {

void BuildPersistentObjects(Scene& scene) {
    auto& games = scene.Create("PlayGamesScript");
    auto& playGames = games.AddComponent<PlayGamesScript>();
    playGames.maxFailedLogins = 2;

    auto& focus = scene.Create("CheckLogin");
    auto& checkLogin = focus.AddComponent<CheckLogin>();
    checkLogin.loginOnFocus = false;
    checkLogin.saveOnDefocuss = true;
}

}  // namespace tw
