#include "engine/TextField.h"

#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/Time.h"

namespace tw {
namespace {

constexpr float kBlinkSeconds = 0.5f;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t TextField::Characters(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char byte : utf8) count += IsContinuation(byte) ? 0 : 1;
    return count;
}

void TextField::OnEnable() {
    Input::SetTextEntry(true);
    Show();
}

void TextField::OnDisable() { Input::SetTextEntry(false); }

void TextField::Update() {
    bool changed = false;
    // Whole characters only: a control byte (a stray tab, a newline) is no part of a name.
    const std::string& typed = Input::TypedText();
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t end = i + 1;
        while (end < typed.size() && IsContinuation(static_cast<unsigned char>(typed[end]))) ++end;
        const auto lead = static_cast<unsigned char>(typed[i]);
        if (lead >= 0x20 && lead != 0x7f && Characters(value) < maxCharacters) {
            value.append(typed, i, end - i);
            changed = true;
        }
        i = end;
    }
    if (Input::RawKeyDown(KeyCode::Backspace) && !value.empty()) {
        std::size_t cut = value.size() - 1;
        while (cut > 0 && IsContinuation(static_cast<unsigned char>(value[cut]))) --cut;
        value.erase(cut);
        changed = true;
    }
    const float before = m_blink;
    m_blink += Time::unscaledDeltaTime();
    if (changed) m_blink = 0.0f;
    // Redraw only when the caret turns on or off, so a still field costs no frames.
    if (changed || static_cast<int>(before / kBlinkSeconds) != static_cast<int>(m_blink / kBlinkSeconds)) Show();
}

void TextField::Show() {
    if (!label) return;
    const bool caret = static_cast<int>(m_blink / kBlinkSeconds) % 2 == 0;
    label->text = value + (caret ? "|" : " ");
}

}  // namespace tw
