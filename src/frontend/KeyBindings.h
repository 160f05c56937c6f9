#pragma once
#include <array>
#include <string>

#include "engine/Input.h"

namespace tw {

/// The player's keys for the match's moves: walk, jump, crouch and pause, two keys each, kept in the
/// preferences. A key belongs to at most one move. Escape stays the back key (it pauses a match too) and
/// F11 the full-screen key, so neither can be bound.
class KeyBindings {
public:
    enum class Move { walk, jump, crouch, pause };
    static constexpr int kMoves = 4;
    static constexpr int kSlots = 2;
    using Keys = std::array<KeyCode, kSlots>;

    /// The bindings of this run; the launch loads and applies them (the defaults until then).
    static KeyBindings& Current();

    static Keys Defaults(Move move);
    /// The preference key of one slot: "KeyWalk1", "KeyWalk2", "KeyJump1" ... "KeyPause2".
    static std::string PrefKey(Move move, int slot);
    static bool Reserved(KeyCode key);

    KeyBindings();

    KeyCode key(Move move, int slot) const { return m_keys[Index(move)][static_cast<size_t>(slot)]; }
    const Keys& keys(Move move) const { return m_keys[Index(move)]; }
    /// The move a key is bound to, if any.
    bool Find(KeyCode key, Move& move, int& slot) const;

    /// Binds `key` to a move's slot. A key bound elsewhere moves here and the slot it leaves takes this
    /// slot's old key, so the two swap and no move loses a key. A reserved key is refused (false).
    bool Bind(Move move, int slot, KeyCode key);
    void ResetToDefaults();

    /// A pause key went down this frame.
    bool PauseKeyDown() const;

    /// Reads the preferences: a slot with a missing, unknown or reserved key name takes its default; a
    /// key named for two slots makes every slot take its default.
    void Load();
    /// Writes every slot to the preferences (flushed) and applies them.
    void Save() const;
    /// Hands walk, jump and crouch to the desktop gesture keys.
    void Apply() const;

private:
    static size_t Index(Move move) { return static_cast<size_t>(move); }

    std::array<Keys, kMoves> m_keys;
};

}  // namespace tw
