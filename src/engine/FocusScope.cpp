/*
 * Keeps a list of the scopes that have been enabled and not yet destroyed, and answers from it
 * which one holds the focus ring and whether an object lies in a scope that is still settling.
 * Enabling lists a scope and numbers it; disabling leaves it listed, so the questions test IsOpen
 * afresh. The opening time is noted by Update or by the first question that needs it.
 */
#include "engine/FocusScope.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace tw {
namespace {

std::vector<FocusScope*>& Scopes() {
    static std::vector<FocusScope*> scopes;
    return scopes;
}

long long g_nextSerial = 0;

void Forget(FocusScope* scope) {
    auto& scopes = Scopes();
    scopes.erase(std::remove(scopes.begin(), scopes.end(), scope), scopes.end());
}

}  // namespace

// Modal beats plain whatever the serials: a modal scope with serial 3 wins over a plain one with
// serial 7. Serials decide only between two of the same kind.
FocusScope* FocusScope::Current() {
    FocusScope* best = nullptr;
    for (FocusScope* scope : Scopes()) {
        if (!scope->IsOpen()) continue;
        if (!best || (scope->modal && !best->modal) ||
            (scope->modal == best->modal && scope->serial() > best->serial()))
            best = scope;
    }
    return best;
}

bool FocusScope::IsOpen() const {
    if (!isActiveAndEnabled()) return false;
    // A panel slid off the screen is put away, though still active.
    const RectF r = RectTransform::Of(gameObject()).screenRect();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return r.xMax() > 0.0f && r.x < w && r.yMax() > 0.0f && r.y < h;
}

void FocusScope::OnEnable() {
    if (std::find(Scopes().begin(), Scopes().end(), this) == Scopes().end()) Scopes().push_back(this);
    // A new number each time, so a scope that is enabled again outranks those of its kind enabled
    // meanwhile.
    m_serial = ++g_nextSerial;
}

void FocusScope::OnDisable() { m_openedAt = -1.0f; }

void FocusScope::Update() { Track(); }

void FocusScope::Track() const {
    if (!IsOpen())
        m_openedAt = -1.0f;
    else if (m_openedAt < 0.0f)
        m_openedAt = Time::unscaledTime();
}

bool FocusScope::Settling() const {
    if (settleSeconds <= 0.0f) return false;
    // Whoever asks first in a frame (the ring, a button, the scope's own update) notes the opening.
    Track();
    // With settleSeconds 0.5 and an opening noted at 10.0, this is true at 10.3 and false from
    // 10.5 on.
    return m_openedAt >= 0.0f && Time::unscaledTime() - m_openedAt < settleSeconds;
}

bool FocusScope::SettlingOver(const GameObject& object) {
    auto inside = [&object](const GameObject* root) {
        for (const GameObject* o = &object; o; o = o->parent())
            if (o == root) return true;
        return false;
    };
    for (const FocusScope* scope : Scopes()) {
        if (!scope->Settling()) continue;
        if (inside(&scope->gameObject())) return true;
        for (const Ref<GameObject>& part : scope->alsoInside)
            if (part && inside(part.get())) return true;
    }
    return false;
}

void FocusScope::OnDestroy() { Forget(this); }

FocusScope::~FocusScope() { Forget(this); }

}  // namespace tw
