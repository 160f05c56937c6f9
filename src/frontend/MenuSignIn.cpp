// Signing in to the games service from the menu, and its leaderboard and achievements.
#include "frontend/MenuManager.h"

#include "engine/Prefs.h"
#include "frontend/MenuPrefs.h"
#include "services/PlayGamesScript.h"

namespace tw {
namespace {
using namespace menu_prefs;
}  // namespace

void MenuManager::logIn() {
    if (Prefs::GetInt(kConnects) == 0) {
        Prefs::SetInt(kConnects, 1);
        Prefs::Flush();
    }
    if (PlayGamesScript::instance) PlayGamesScript::instance->Login();
    toggleConnectPanel(false);
}

void MenuManager::notLogIn() {
    if (Prefs::GetInt(kConnects) == 0) {
        Prefs::SetInt(kConnects, 2);
        Prefs::Flush();
    }
    toggleConnectPanel(false);
}

void MenuManager::ShowLeaderboard() { PlayGamesScript::ShowLeaderboardUI(); }
void MenuManager::ShowAchievements() { PlayGamesScript::ShowAchievementsUI(); }

}  // namespace tw
