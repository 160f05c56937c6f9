#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Vector2.h"

namespace tw {

/// A label that says a state the game keeps elsewhere (a toggle's ON or OFF, a volume's percentage, the
/// signed-in player): it is composed again each frame, so it follows the state and the language
/// whoever changes them.
class LiveCaption : public Component {
public:
    Ref<Text> label;
    std::function<std::string()> compose;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    /// Writes the composed text now (a no-op while it is unchanged).
    void Refresh();
};

/// Greys out a group of pictures and labels while `dimmed` holds (a muted sound's slider), and gives
/// them their own colours back when it stops.
class DimWhile : public Component {
public:
    std::vector<Ref<Image>> images;
    std::vector<Ref<Text>> texts;
    std::function<bool()> dimmed;
    /// The share of each colour's opacity kept while dimmed.
    float fade = 0.45f;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
    bool isDimmed() const { return m_dimmed; }

private:
    void Remember();
    bool m_dimmed = false;
    bool m_remembered = false;
    std::vector<Color> m_imageColors;
    std::vector<Color> m_textColors;
};

/// Shows `target` (a child: an inactive object cannot show itself) while `shown` holds.
class ShownWhile : public Component {
public:
    Ref<GameObject> target;
    std::function<bool()> shown;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
};

/// Slides its interface element from `from` to `to` (anchored positions) over `seconds` of real time,
/// again and again while it is shown: a finger showing which way to drag.
class SlideHint : public Component {
public:
    Vector2 from;
    Vector2 to;
    float seconds = 1.2f;

    void OnEnable() override { m_age = 0.0f; }
    void LateUpdate() override;

private:
    float m_age = 0.0f;
};

/// The localized text of `key`, or `english` when the key is missing; `{0}` in it is replaced by `value`.
std::string LocalizedOr(const std::string& key, const std::string& english, const std::string& value = {});

}  // namespace tw
