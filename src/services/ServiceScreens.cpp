/*
 * Puts two overlays on one canvas: a modal sheet, and achievement banners that slide in and out
 * one at a time. Show has buildSheet fill the sheet and takes the input, which Close releases.
 * ShowBanner queues ids, and Update moves the current banner and starts the next when its time is
 * up. The two run independently, so a banner can pass over an open sheet.
 */
#include "services/ServiceScreens.h"

#include <algorithm>
#include <utility>

#include "engine/Button.h"
#include "engine/FocusScope.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Singleton.h"
#include "engine/Time.h"

namespace tw {

Ref<ServiceScreens> ServiceScreens::instance;

namespace {
// Searches depth first and returns the first match, or null; the root's own name is not tested.
GameObject* FindDescendant(GameObject& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        GameObject& child = root.GetChild(i);
        if (child.name() == name) return &child;
        if (GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void ServiceScreens::Awake() { ClaimInstance(instance, *this, true); }

void ServiceScreens::Show(Sheet kind) {
    if (!canvas || !buildSheet) {
        Log::Warning("ServiceScreens: no canvas to show a screen on");
        return;
    }
    if (m_sheet) Close();
    // Clears anything set before this point, so a closing callback for this sheet must be set by
    // buildSheet or after Show returns.
    closing = nullptr;
    GameObject& sheet = canvas->CreateChild("ServiceSheet");
    RectTransform& rt = RectTransform::Of(sheet);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    // The ring stays on the sheet while it is up; a builder may choose where it starts.
    sheet.AddComponent<FocusScope>().modal = true;
    buildSheet(sheet, kind);
    // Under the banner, so an unlock is still seen.
    if (m_banner) m_banner->SetAsLastSibling();
    m_sheet = &sheet;
    m_kind = kind;
    // The click is wired only if the builder names an object "CloseButton" and gives it a Button;
    // Escape closes the sheet either way.
    if (GameObject* close = FindDescendant(sheet, "CloseButton"))
        if (Button* button = close->GetComponent<Button>()) {
            const Ref<ServiceScreens> self = ref<ServiceScreens>();
            button->onClick.push_back([self] { if (self) self->Close(); });
        }
    m_input.Take();
}

void ServiceScreens::Close() {
    if (!m_sheet) return;
    m_sheet->SetActive(false);
    Destroy(m_sheet);
    m_sheet = {};
    m_input.Release();
    // The callback is taken out before it runs and m_sheet is already empty, so it may call Show
    // and set a new closing without losing either.
    if (auto then = std::exchange(closing, nullptr)) then();
}

void ServiceScreens::ShowBanner(const std::string& achievementId) {
    m_bannerQueue.push_back(achievementId);
    if (!m_banner) StartNextBanner();
}

void ServiceScreens::StartNextBanner() {
    // Without a canvas or builder the ids stay queued, and the next ShowBanner tries again from
    // the front.
    if (m_bannerQueue.empty() || !canvas || !buildBanner) return;
    const std::string id = m_bannerQueue.front();
    m_bannerQueue.pop_front();
    GameObject& banner = canvas->CreateChild("AchievementBanner");
    buildBanner(banner, id);
    RectTransform& rt = RectTransform::Of(banner);
    // The builder decides where the banner rests, so its position is read after building and
    // before the shift to the starting point.
    m_bannerRest = rt.anchoredPosition();
    rt.SetAnchoredPosition({m_bannerRest.x + bannerShift, m_bannerRest.y + bannerRise});
    m_banner = &banner;
    m_bannerAge = 0.0f;
}

void ServiceScreens::Update() {
    if (m_sheet && Input::RawKeyDown(KeyCode::Escape)) Close();

    if (!m_banner) return;
    m_bannerAge += Time::unscaledDeltaTime();
    // The lower bound keeps the divisions below away from zero when no slide time is set.
    const float slide = std::max(bannerSlideSeconds, 0.001f);
    const float total = 2.0f * slide + bannerHoldSeconds;
    if (m_bannerAge >= total) {
        m_banner->SetActive(false);
        Destroy(m_banner);
        m_banner = {};
        StartNextBanner();
        return;
    }
    // Eased in, held, eased out: 1 at rest, 0 fully above.
    float shown = 1.0f;
    // With a slide of 0.5 and a hold of 2, the total is 3, and both age 0.25 and age 2.75 give
    // 0.5.
    if (m_bannerAge < slide) shown = m_bannerAge / slide;
    else if (m_bannerAge > slide + bannerHoldSeconds) shown = (total - m_bannerAge) / slide;
    const float u = 1.0f - shown;
    // A cubic curve that slows towards the rest position: at shown 0.5, eased is 0.875, so an
    // eighth of the offset is left.
    const float eased = 1.0f - u * u * u;
    RectTransform::Of(*m_banner).SetAnchoredPosition(
        {m_bannerRest.x + (1.0f - eased) * bannerShift, m_bannerRest.y + (1.0f - eased) * bannerRise});
}

}  // namespace tw
