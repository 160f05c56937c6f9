/*
 * Turns pointer and focus input into click actions, and reapplies the tint in LateUpdate so
 * changes to the public fields show without a call.
 */
#include "engine/Button.h"

#include "engine/FocusScope.h"
#include "engine/GameObject.h"

namespace tw {

void Button::Awake() { ApplyTint(); }

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    const std::vector<std::function<void()>> actions = onClick;
    // Empty entries are skipped, since calling an empty std::function throws.
    for (const auto& action : actions)
        if (action) action();
}

void Button::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic) return;
    targetGraphic->SetTint(colors.For(interactable, m_pressed));
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    // Remembered until the click, because settling may have ended by the time the finger lifts.
    m_pressRefused = FocusScope::SettlingOver(gameObject());
    if (!interactable || m_pressRefused) return;
    m_pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Click checks interactable again, so a button turned off mid-press runs nothing.
    if (!m_pressRefused) Click();
}

}  // namespace tw
