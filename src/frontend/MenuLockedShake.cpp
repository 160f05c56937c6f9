// The first-launch lock: a press on a locked home button shakes it and shows why.
#include "frontend/MenuManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "frontend/ReduceMotion.h"

namespace tw {

std::vector<Ref<Button>> MenuManager::LockableButtons() const { return {options, missions, shop, album, packs}; }

// A button that takes no clicks is not enough: Start must also have put the locked looks on and
// the first play must still be ahead. Membership is checked by object identity, so other
// switched-off buttons never shake.
bool MenuManager::IsLocked(const Ref<Button>& button) const {
    if (!m_lockedLook || !button || button->interactable || !NeverPlayed()) return false;
    for (const Ref<Button>& b : LockableButtons())
        if (b.get() == button.get()) return true;
    return false;
}

void MenuManager::AnswerLockedPresses() {
    for (const Touch& touch : Input::touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // What the finger lands on first: a panel over the page takes the press.
        const Graphic* hit = EventSystem::Raycast(touch.position);
        if (!hit) continue;
        for (const Ref<Button>& b : LockableButtons()) {
            if (!IsLocked(b)) continue;
            // The touch often lands on a caption or glyph, so the walk climbs from the graphic hit
            // through its parents until it meets the button's own object.
            for (const GameObject* o = &hit->gameObject(); o; o = o->parent())
                if (o == &b->gameObject()) {
                    LockedPress(b);
                    break;
                }
        }
    }
}

void MenuManager::LockedPress(const Ref<Button>& button) {
    if (!button) return;
    buttonSound();
    // The running shake ends first, which puts its button back at rest. Otherwise a second press
    // in mid-swing would make shakeLocked note a displaced position as the rest, and the button
    // would drift.
    StopShake();
    if (!ReduceMotion::On()) StartRoutine("shakeLocked", shakeLocked(button));
    if (lockedHint) {
        lockedHint->SetActive(true);
        // Drops the earlier timer so it can't cut the new hint short: presses at 0 and 1.5 seconds
        // hide it at 3.5, not at 2.
        CancelInvoke("hideLockedHint");
        Invoke("hideLockedHint", lockedHintSeconds);
    }
}

// A routine stopped midway never reaches its own closing lines, so the rest position is restored
// here.
void MenuManager::StopShake() {
    StopRoutine("shakeLocked");
    if (m_shaking) RectTransform::Of(m_shaking->gameObject()).SetAnchoredPosition(m_shakeRest);
    m_shaking.reset();
}

Routine MenuManager::shakeLocked(Ref<Button> button) {
    m_shaking = button;
    m_shakeRest = RectTransform::Of(button->gameObject()).anchoredPosition();
    // Three swings side to side, dying away: a head shake.
    for (float t = 0.0f; t < lockedShakeSeconds;) {
        co_await NextFrame{};
        // The button may have gone while the routine waited for the frame, so it is checked again
        // before use.
        if (!button) co_return;
        t += Time::deltaTime();
        const float u = std::min(t / lockedShakeSeconds, 1.0f);
        // The sine makes three full periods as u goes from 0 to 1 while the factor (1 - u) shrinks
        // the reach. At u = 1/12, with a distance of 20, the offset is about 18.3; at u = 1 it is
        // 0.
        const float swing = lockedShakeDistance * (1.0f - u) * std::sin(u * 6.0f * std::numbers::pi_v<float>);
        RectTransform::Of(button->gameObject()).SetAnchoredPosition(m_shakeRest + Vector2{swing, 0.0f});
    }
    RectTransform::Of(button->gameObject()).SetAnchoredPosition(m_shakeRest);
    m_shaking.reset();
}

}  // namespace tw
