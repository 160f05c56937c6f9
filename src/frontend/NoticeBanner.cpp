#include "frontend/NoticeBanner.h"

#include "engine/GameObject.h"
#include "engine/Singleton.h"
#include "engine/Text.h"
#include "words/TextOr.h"

namespace tw {

void NoticeBanner::Awake() { ClaimInstance(instance, *this, true); }

void NoticeBanner::Show(const std::string& text, float seconds) {
    if (text.empty() || !panel) return;
    if (label) label->text = text;
    panel->SetActive(true);
    StopRoutine("HideLater");
    StartRoutine("HideLater", HideLater(seconds > 0.0f ? seconds : shownFor));
}

bool NoticeBanner::showing() const { return panel && panel->activeSelf(); }

void NoticeBanner::ShowLocalized(const std::string& key, const std::string& fallback) {
    if (instance) instance->Show(TextOr(key, fallback));
}

Routine NoticeBanner::HideLater(float seconds) {
    co_await WaitRealtime{seconds};
    if (panel) panel->SetActive(false);
}

}  // namespace tw
