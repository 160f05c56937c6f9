#include "engine/FocusScope.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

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
    m_serial = ++g_nextSerial;
}

void FocusScope::OnDestroy() { Forget(this); }

FocusScope::~FocusScope() { Forget(this); }

}  // namespace tw
