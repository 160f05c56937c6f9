#pragma once
#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class Text;

/// A one-line text the player types into: typed text is added, Backspace takes the last character
/// off, and the label shows the value with a blinking caret. While enabled it has the keyboard (Space
/// types a space rather than pressing the focused button).
class TextField : public Component {
public:
    Ref<Text> label;
    /// Characters (not bytes) the value may hold.
    std::size_t maxCharacters = 16;
    std::string value;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The number of characters in a UTF-8 text.
    static std::size_t Characters(const std::string& utf8);

private:
    void Show();
    float m_blink = 0.0f;
};

}  // namespace tw
