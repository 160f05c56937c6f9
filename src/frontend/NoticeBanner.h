#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class GameObject;
class Text;

/// A short line of news over every scene (a share that worked, progress that cannot be saved): shown for
/// a few seconds of real time, then hidden. Lives for the whole run; a later copy removes itself.
class NoticeBanner : public Component {
public:
    static inline Ref<NoticeBanner> instance;

    /// The plate that is shown and hidden (scene data, switched off until a notice comes), holding `label`.
    Ref<GameObject> panel;
    Ref<Text> label;
    /// Real-time seconds a notice stays up.
    float shownFor = 4.0f;

    void Awake() override;
    /// Shows `text` now, in place of a notice still up, for `seconds` (0: shownFor); an empty text shows
    /// nothing.
    void Show(const std::string& text, float seconds = 0.0f);
    bool showing() const;
    /// Shows the text of `key` in the current language, or `fallback` when the tables lack it.
    static void ShowLocalized(const std::string& key, const std::string& fallback);

private:
    Routine HideLater(float seconds);
};

}  // namespace tw
