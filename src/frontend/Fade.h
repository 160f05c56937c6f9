#pragma once
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace tw {

/// Which element on the object a Fade changes.
enum class fadeType { texto = 0, imagen = 1, sprite = 2, textPro = 3, textProUGUI = 4 };

/// Fades the alpha of one element on its object in or out, in game time (a paused game holds the fade).
class Fade : public Component {
public:
    /// Alpha per second.
    float speed = 1.0f;
    fadeType f = fadeType::texto;
    /// Set once fully shown, cleared once fully hidden.
    bool faded = false;

    /// Abandons a fade in progress where it stands and fades in from there.
    void fadeIn();
    void fadeOut();
    /// Out when shown, else in.
    void fade();
    /// Alpha 0 at once.
    void setOut();

private:
    Routine fIn();
    Routine fOut();
    bool ReadColor(Color& color) const;
    void WriteColor(Color color) const;
};

}  // namespace tw
