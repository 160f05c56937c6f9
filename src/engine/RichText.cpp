#include "engine/RichText.h"

#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/RenderContext.h"

namespace tw {

std::string RichText::StripTags(std::string_view marked) {
    std::string shown;
    shown.reserve(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '<') {
            const std::size_t close = marked.find('>', i + 1);
            // A lone "<" (no closing bracket, or an empty or spaced tag) is plain text.
            if (close != std::string_view::npos && close > i + 1 && marked[i + 1] != ' ') {
                i = close;
                continue;
            }
        }
        shown.push_back(marked[i]);
    }
    return shown;
}

void RichText::Draw(RenderContext& context) {
    // Text::Draw shows `text`: hand it the tagless string for this one call.
    const std::string marked = text;
    text = visibleText();
    Text::Draw(context);
    text = marked;
}

Text* PlainTextOf(const GameObject& object) {
    for (Text* text : object.GetComponents<Text>())
        if (typeid(*text) == typeid(Text)) return text;
    return nullptr;
}

}  // namespace tw
