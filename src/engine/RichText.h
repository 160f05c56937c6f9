#pragma once
#include <string>
#include <string_view>

#include "engine/Text.h"

namespace tw {

class GameObject;

/// A label of the rich kind, next to the plain Text: the same settings and drawing, with markup tags
/// ("<b>", "<color=#fff>", ...) kept in `text` but left out of what is drawn. Components that treat the
/// two kinds differently tell them apart by type.
class RichText : public Text {
public:
    /// `text` without its markup tags: what the label shows.
    std::string visibleText() const { return StripTags(text); }
    static std::string StripTags(std::string_view marked);

    void Draw(RenderContext& context) override;
};

/// The object's plain interface text (a Text that is not a RichText), or nullptr.
Text* PlainTextOf(const GameObject& object);

}  // namespace tw
