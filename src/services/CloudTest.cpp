/*
 * Passes the panel's actions on to PlayGamesScript and ProgressManager. Login and Logout do
 * nothing while no PlayGamesScript is registered, and ErrorCallback turns an error into a line of
 * text.
 */
#include "services/CloudTest.h"

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "save/ProgressManager.h"
#include "services/PlayGamesScript.h"

namespace tw {

Ref<CloudTest> CloudTest::Instance;

void CloudTest::Awake() {
    if (!ClaimInstance(Instance, *this, true)) return;
}

void CloudTest::ClearText() { debugText.clear(); }

void CloudTest::AddText(const std::string& text) {
    // The line break goes in front, so after ClearText adding "a" gives "\na".
    debugText += "\n" + text;
    Log::Info(text);
}

void CloudTest::Login() {
    if (PlayGamesScript::instance) PlayGamesScript::instance->Login();
}

void CloudTest::Logout() {
    if (PlayGamesScript::instance) PlayGamesScript::instance->SignOut();
}

void CloudTest::Save() { ProgressManager::Instance().SaveProgress(true); }

void CloudTest::ErrorCallback(PlayServiceError error) {
    std::string text = "Error: " + PlayServiceErrorName(error);
    AddText(text);
    Log::Info(text);
}

}  // namespace tw
