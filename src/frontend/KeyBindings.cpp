/*
 * Holds one shared table of keys by move and slot, in which a key belongs to one slot at most:
 * Bind swaps to keep it so, and Load falls back to the defaults when stored keys break it. Walk,
 * jump and crouch take effect through DesktopGestureKeys, which learns of changes only from Apply;
 * Save calls it, but Load, Bind and ResetToDefaults change the table alone. Pause keys are read
 * straight from the table by PauseKeyDown.
 */
#include "frontend/KeyBindings.h"

#include "engine/DesktopGestureKeys.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace tw {
namespace {

using Gesture = DesktopGestureKeys::Gesture;

// Indexed by move, so the order must follow the Move values. The names are part of the preference
// keys, such as "KeyWalk1" for walk's slot 0; changing one orphans the keys players have stored.
constexpr std::array<const char*, KeyBindings::kMoves> kMoveNames = {"Walk", "Jump", "Crouch", "Pause"};

}  // namespace

KeyBindings& KeyBindings::Current() {
    static KeyBindings bindings;
    return bindings;
}

KeyBindings::Keys KeyBindings::Defaults(Move move) {
    switch (move) {
        case Move::walk: return DesktopGestureKeys::DefaultKeys(Gesture::Tap);
        case Move::jump: return DesktopGestureKeys::DefaultKeys(Gesture::SwipeUp);
        case Move::crouch: return DesktopGestureKeys::DefaultKeys(Gesture::SwipeDown);
        case Move::pause: return {KeyCode::P, KeyCode::Backspace};
    }
    return {KeyCode::None, KeyCode::None};
}

std::string KeyBindings::PrefKey(Move move, int slot) {
    return std::string("Key") + kMoveNames[Index(move)] + std::to_string(slot + 1);
}

bool KeyBindings::Reserved(KeyCode key) {
    // Escape has to stay free because the controls page uses it to give up a wait and to close.
    return key == KeyCode::None || key == KeyCode::Escape || key == KeyCode::F11;
}

KeyBindings::KeyBindings() { ResetToDefaults(); }

void KeyBindings::ResetToDefaults() {
    for (int m = 0; m < kMoves; ++m) m_keys[static_cast<size_t>(m)] = Defaults(static_cast<Move>(m));
}

bool KeyBindings::Find(KeyCode key, Move& move, int& slot) const {
    for (int m = 0; m < kMoves; ++m)
        for (int s = 0; s < kSlots; ++s)
            if (m_keys[static_cast<size_t>(m)][static_cast<size_t>(s)] == key) {
                move = static_cast<Move>(m);
                slot = s;
                return true;
            }
    return false;
}

bool KeyBindings::Bind(Move move, int slot, KeyCode key) {
    if (Reserved(key) || slot < 0 || slot >= kSlots) return false;
    KeyCode& target = m_keys[Index(move)][static_cast<size_t>(slot)];
    Move otherMove;
    int otherSlot = 0;
    // The key's former slot receives the target's old key, so this must run before the target is
    // overwritten. If walk has A and jump has B, binding B to walk leaves jump with A. Binding a
    // key to the slot it is already in changes nothing.
    if (Find(key, otherMove, otherSlot)) m_keys[Index(otherMove)][static_cast<size_t>(otherSlot)] = target;
    target = key;
    return true;
}

bool KeyBindings::PauseKeyDown() const {
    for (KeyCode key : keys(Move::pause))
        if (key != KeyCode::None && Input::GetKeyDown(key)) return true;
    return false;
}

void KeyBindings::Load() {
    for (int m = 0; m < kMoves; ++m) {
        const Move move = static_cast<Move>(m);
        for (int s = 0; s < kSlots; ++s) {
            KeyCode& slot = m_keys[Index(move)][static_cast<size_t>(s)];
            // The default goes in first, so a slot whose preference is absent or unusable keeps it
            // while the other slots still load.
            slot = Defaults(move)[static_cast<size_t>(s)];
            const std::string pref = PrefKey(move, s);
            if (!Prefs::HasKey(pref)) continue;
            const KeyCode stored = Input::KeyFromName(Prefs::GetString(pref));
            if (Reserved(stored)) {
                Log::Warning("prefs.json: \"" + pref + "\" names no key that can be bound; its default is used");
                continue;
            }
            slot = stored;
        }
    }
    // Checked after all slots are filled, since a stored key can also clash with another slot's
    // default.
    for (int m = 0; m < kMoves; ++m)
        for (int s = 0; s < kSlots; ++s) {
            const KeyCode key = m_keys[static_cast<size_t>(m)][static_cast<size_t>(s)];
            Move first;
            int firstSlot = 0;
            // Find returns the first slot holding the key, so a different slot here means the key
            // occurs twice. The whole table is then reset, as neither slot has the better claim.
            if (Find(key, first, firstSlot) && (Index(first) != static_cast<size_t>(m) || firstSlot != s)) {
                Log::Warning("prefs.json: a key is bound to two moves; the default keys are used");
                ResetToDefaults();
                return;
            }
        }
}

void KeyBindings::Save() const {
    for (int m = 0; m < kMoves; ++m)
        for (int s = 0; s < kSlots; ++s)
            Prefs::SetString(PrefKey(static_cast<Move>(m), s), Input::KeyName(key(static_cast<Move>(m), s)));
    Prefs::Flush();
    Apply();
}

void KeyBindings::Apply() const {
    DesktopGestureKeys::SetKeys(Gesture::Tap, keys(Move::walk));
    DesktopGestureKeys::SetKeys(Gesture::SwipeUp, keys(Move::jump));
    DesktopGestureKeys::SetKeys(Gesture::SwipeDown, keys(Move::crouch));
}

}  // namespace tw
