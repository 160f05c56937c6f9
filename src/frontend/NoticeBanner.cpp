/*
 * Shows one line of text on a plate and hides it after a real-time countdown. ShowLocalized picks
 * the text and hands it to Show, which restarts the countdown.
 */
#include "frontend/NoticeBanner.h"

#include "engine/GameObject.h"
#include "engine/Singleton.h"
#include "engine/Text.h"
#include "words/LocalizationManager.h"

namespace tw {

void NoticeBanner::Awake() { ClaimInstance(instance, *this, true); }

void NoticeBanner::Show(const std::string& text) {
    if (text.empty() || !panel) return;
    if (label) label->text = text;
    panel->SetActive(true);
    // Without this the earlier countdown would cut the new notice short: at 4 seconds each, one
    // shown at second 3 would vanish at 4 instead of 7.
    StopRoutine("HideLater");
    StartRoutine("HideLater", HideLater());
}

bool NoticeBanner::showing() const { return panel && panel->activeSelf(); }

void NoticeBanner::ShowLocalized(const std::string& key, const std::string& fallback) {
    if (!instance) return;
    std::optional<std::string> text;
    if (LocalizationManager::instance) text = LocalizationManager::instance->getText(key);
    // The fallback also serves when there is no language manager.
    instance->Show(text.value_or(fallback));
}

Routine NoticeBanner::HideLater() {
    co_await WaitRealtime{shownFor};
    if (panel) panel->SetActive(false);
}

}  // namespace tw
