#include "engine/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// Half a pixel of slack: a line measured exactly at the box width still fits.
constexpr float kFitSlack = 0.5f;

// A failed measurement counts as zero width, so such text is treated as fitting.
float Width(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0.0f;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

/// Greedy line breaking of one paragraph (no '\n' in it) at `maxWidth`, only at spaces: a word wider
/// than the line keeps its own line and runs past it (the caller shrinks the text or reports it).
void WrapParagraph(TTF_Font* font, std::string_view paragraph, float maxWidth, std::vector<std::string>& out) {
    std::string line;
    bool lineStarted = false;  // a line may start with spaces the text had
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string word(paragraph.substr(start, end - start));
        std::string candidate = lineStarted ? line + " " + word : word;
        if (!lineStarted || Width(font, candidate) <= maxWidth + kFitSlack) {
            line = std::move(candidate);
            lineStarted = true;
        } else {
            if (!line.empty()) out.push_back(std::move(line));
            line = std::move(word);
        }
        start = end + 1;
    }
    out.push_back(std::move(line));
}

/// The layout at one size, lines placed for the box and alignment.
TextLayout LayoutAt(std::string_view text, const TextStyle& style, Vector2 box, int size, TTF_Font* font) {
    TextLayout layout;
    layout.fontSize = size;
    layout.face = style.face;
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;

    std::vector<std::string> texts;
    size_t start = 0;
    // Empty text gives no lines at all, while "a\n" gives two, the second one empty.
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (style.wrap)
            WrapParagraph(font, paragraph, box.x, texts);
        else
            texts.emplace_back(paragraph);
        start = end + 1;
    }

    const float fontHeight = static_cast<float>(TTF_FontHeight(font));
    // The last line counts its font height, not the line spacing: three lines with spacing 20 and
    // font height 18 make 58.
    const float height = texts.empty() ? 0.0f : (texts.size() - 1) * layout.lineHeight + fontHeight;
    float widest = 0.0f;
    for (std::string& t : texts) {
        TextLine line;
        line.width = Width(font, t);
        line.text = std::move(t);
        widest = std::max(widest, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.size = {widest, height};
    layout.fits = widest <= box.x + kFitSlack && height <= box.y + kFitSlack;

    // Relies on TextAnchor counting row by row from zero: 5 gives column 2 and row 1, the middle
    // right.
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    // In a box 100 high, text 58 high starts at 21 when centred. Taller text gets a negative top
    // and sticks out equally above and below.
    const float top = row == 0 ? 0.0f : (row == 1 ? (box.y - height) * 0.5f : box.y - height);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        const float x = column == 0 ? 0.0f : (column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width);
        // Whole pixels keep glyph edges crisp.
        line.x = std::floor(x + 0.5f);
        line.y = std::floor(top + static_cast<float>(i) * layout.lineHeight + 0.5f);
    }
    return layout;
}

/// The largest size from `low` to `high` at which the text fits, else the layout at `low`.
TextLayout Search(std::string_view text, const TextStyle& style, Vector2 box, int low, int high) {
    TextLayout first = LayoutAt(text, style, box, high, Font::Get(style.face, high));
    if (first.fits || low == high) return first;
    TextLayout best = LayoutAt(text, style, box, low, Font::Get(style.face, low));
    if (!best.fits) return best;
    // Larger sizes take more room, so the sizes that fit are the ones up to some largest: search it.
    ++low;
    --high;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        TextLayout candidate = LayoutAt(text, style, box, mid, Font::Get(style.face, mid));
        if (candidate.fits) {
            best = std::move(candidate);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace

TextLayout TextLayout::Make(std::string_view text, const TextStyle& style, Vector2 box) {
    int low = 0;
    int high = 0;
    if (style.bestFit) {
        low = std::min(style.minSize, style.maxSize);
        high = std::max(style.minSize, style.maxSize);
    } else {
        // A set size is kept while the text fits; otherwise it gives way down to its floor.
        high = style.fontSize;
        low = style.shrinkFloor > 0 ? std::min(style.shrinkFloor, high) : high;
    }
    low = std::clamp(low, Font::kMinSize, Font::kMaxSize);
    high = std::clamp(high, Font::kMinSize, Font::kMaxSize);

    TTF_Font* largest = Font::Get(style.face, high);
    if (!largest) return TextLayout{{}, high, style.face, 0.0f, {}, false, false};
    // A box one line tall at the largest size is a title or a caption: a smaller single line reads
    // better there than two tiny ones, so wrapping is the last resort.
    const float twoLines = TTF_FontLineSkip(largest) * style.lineSpacing + TTF_FontHeight(largest);
    const bool oneLine = style.wrap && box.y < twoLines;
    if (oneLine) {
        TextStyle single = style;
        single.wrap = false;
        TextLayout layout = Search(text, single, box, low, high);
        layout.oneLineBox = true;
        if (layout.fits) return layout;
    }
    TextLayout layout = Search(text, style, box, low, high);
    layout.oneLineBox = oneLine;
    return layout;
}

// Does not split at newlines. Empty text has zero width but the full font height; a missing font
// gives a zero size.
Vector2 TextLayout::MeasureLine(std::string_view text, FontFace face, int size) {
    TTF_Font* font = Font::Get(face, size);
    if (!font) return {};
    return {Width(font, std::string(text)), static_cast<float>(TTF_FontHeight(font))};
}

}  // namespace tw
