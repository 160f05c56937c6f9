/*
 * Runs the key-rebinding page on one piece of state: `m_listening` is -1 when idle, otherwise the
 * flat index of the slot waiting for a key. Listen sets it, Update ends the wait with the first
 * bindable key or Escape, and Relabel redraws the captions after each such change. The bindings
 * themselves live in the shared KeyBindings, which are saved as soon as they change.
 */
#include "frontend/ControlsPage.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "words/LocalizationManager.h"

namespace tw {

void ControlsPage::Localize() {
    if (!LocalizationManager::instance) return;
    const LocalizationManager& texts = *LocalizationManager::instance;
    waitingText = texts.getText("controlsPressKey").value_or(waitingText);
    spaceText = texts.getText("controlsSpace").value_or(spaceText);
    backspaceText = texts.getText("controlsBackspace").value_or(backspaceText);
}

void ControlsPage::Open() {
    // Ignoring a repeated Open, as Close ignores a repeated close, keeps Take and Release in
    // pairs.
    if (m_open) return;
    m_open = true;
    Localize();
    m_listening = -1;
    if (panel) panel->SetActive(true);
    Relabel();
    m_input.Take();
}

void ControlsPage::Close() {
    if (!m_open) return;
    m_open = false;
    m_listening = -1;
    if (panel) panel->SetActive(false);
    m_input.Release();
}

void ControlsPage::Listen(KeyBindings::Move move, int slot) {
    // Flattens move and slot: with two slots per move, move 1 and slot 1 give 3, which Relabel and
    // Update split again by division and remainder.
    const int index = static_cast<int>(move) * KeyBindings::kSlots + slot;
    m_listening = m_listening == index ? -1 : index;
    m_listenFrame = Time::frameCount();
    Relabel();
}

bool ControlsPage::holdsKeys() const {
    // The answer's frame still counts although `m_listening` is already -1, or whoever asks later
    // in that frame would act on the same key press.
    return m_open && (m_listening >= 0 || m_answerFrame == Time::frameCount());
}

void ControlsPage::ResetToDefaults() {
    m_listening = -1;
    KeyBindings::Current().ResetToDefaults();
    KeyBindings::Current().Save();
    Relabel();
}

std::string ControlsPage::KeyLabel(KeyCode key) const {
    switch (key) {
        case KeyCode::Left: return "\u2190";
        case KeyCode::Up: return "\u2191";
        case KeyCode::Right: return "\u2192";
        case KeyCode::Down: return "\u2193";
        case KeyCode::Space: return spaceText;
        case KeyCode::Backspace: return backspaceText;
        default: return Input::KeyName(key);
    }
}

void ControlsPage::Relabel() {
    const KeyBindings& bindings = KeyBindings::Current();
    for (int i = 0; i < kSlots; ++i) {
        const Ref<Text>& label = keyLabels[static_cast<size_t>(i)];
        if (!label) continue;
        const auto move = static_cast<KeyBindings::Move>(i / KeyBindings::kSlots);
        label->text = i == m_listening ? waitingText : KeyLabel(bindings.key(move, i % KeyBindings::kSlots));
    }
}

void ControlsPage::Update() {
    if (!m_open) return;
    // The Enter (or controller A) that pressed the slot this frame is not its new key.
    if (m_listening >= 0 && m_listenFrame == Time::frameCount()) return;
    for (KeyCode key : Input::RawKeysDown()) {
        if (m_listening < 0) {
            if (key == KeyCode::Escape) Close();
            return;
        }
        // Checked before Bind, which refuses Escape and would leave the slot waiting; the old key
        // was never removed, so giving up restores nothing.
        if (key == KeyCode::Escape) {
            m_listening = -1;
            m_answerFrame = Time::frameCount();
            Relabel();
            return;
        }
        const auto move = static_cast<KeyBindings::Move>(m_listening / KeyBindings::kSlots);
        // A key that cannot be bound leaves the slot waiting for another.
        if (!KeyBindings::Current().Bind(move, m_listening % KeyBindings::kSlots, key)) continue;
        KeyBindings::Current().Save();
        m_listening = -1;
        m_answerFrame = Time::frameCount();
        // Binding may have swapped a key into another slot, so all captions are rewritten.
        Relabel();
        return;
    }
}

}  // namespace tw
