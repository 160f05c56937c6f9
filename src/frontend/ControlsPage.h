#pragma once
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "frontend/KeyBindings.h"

namespace tw {

/// The controls page over the settings page: each move's two keys as buttons. Pressing one waits for
/// the next key, which takes that slot (a key of another move swaps with it; Escape gives up waiting).
/// While it is open it takes the keys from the scene behind, so Escape closes it and nothing else; the
/// focus ring walks its buttons (it holds a modal FocusScope), and Enter on a slot starts the wait.
class ControlsPage : public Component {
public:
    static constexpr int kSlots = KeyBindings::kMoves * KeyBindings::kSlots;

    /// The object shown while open.
    Ref<GameObject> panel;
    /// The captions of the key buttons, move by move, two slots each.
    std::array<Ref<Text>, kSlots> keyLabels;
    /// Shown in the slot that waits for a key.
    std::string waitingText = "Press a key";
    /// Shown for the space bar and the backspace key.
    std::string spaceText = "Space";
    std::string backspaceText = "Backspace";

    /// Takes the waiting, space and backspace texts of the current language.
    void Localize();
    void Open();
    void Close();
    bool isOpen() const { return m_open; }
    /// Waits for the key of one slot; pressing the waiting slot again gives up.
    void Listen(KeyBindings::Move move, int slot);
    bool listening() const { return m_listening >= 0; }
    /// Waiting for a key, or this frame's key was the awaited one: the focus ring leaves the keys alone.
    bool holdsKeys() const;
    void ResetToDefaults();
    /// Writes every key's name (or the waiting text) on its button.
    void Relabel();
    /// How a key is written on its button: arrows as arrows.
    std::string KeyLabel(KeyCode key) const;

    void Update() override;

private:
    int m_listening = -1;
    /// The frame the wait began (its own Enter is no key for the slot) and the frame a key ended it.
    int m_listenFrame = -1;
    int m_answerFrame = -1;
    bool m_open = false;
    /// The page has the keys while open.
    InputHold m_input;
};

}  // namespace tw
