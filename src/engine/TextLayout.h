#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Font.h"
#include "engine/Vector2.h"

namespace tw {

/// Where text sits in its box.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// How a label is set. Sizes are screen pixels (the interface scales its reference sizes first).
struct TextStyle {
    int fontSize = 40;
    FontFace face = FontFace::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Pick the largest size in minSize..maxSize whose lines fit the box (fontSize is then ignored).
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    /// Without best fit: when the text does not fit at fontSize, the largest size down to this one that
    /// fits (0: the size is kept). Either way a text that fits at no size allowed gets the smallest.
    int shrinkFloor = 0;
    /// Break lines at spaces to keep within the box width; a word is never split, so a word wider than
    /// the box runs past it (and the layout does not fit). Off: lines break only at '\n'. A box too low
    /// for two lines is tried on one line first.
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;

    bool operator==(const TextStyle&) const = default;
};

/// One laid-out line: its text and where it starts, relative to the box's top-left corner (y down).
struct TextLine {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
};

/// Text broken into lines and placed in a box of a given size, measured with the real font.
struct TextLayout {
    std::vector<TextLine> lines;
    /// The size used (the chosen one with best fit).
    int fontSize = 0;
    FontFace face = FontFace::Regular;
    float lineHeight = 0.0f;
    /// The width of the widest line and the height of all lines.
    Vector2 size;
    /// Whether every line fits the box (false when even the smallest best-fit size overflows).
    bool fits = true;
    /// The box holds a single line at the largest size allowed: the text is set on one line whenever a
    /// size allowed fits it so, and wraps only when none does.
    bool oneLineBox = false;

    /// Lays `text` out in a box of `box` pixels. UTF-8; "\n" always breaks a line. An empty layout
    /// (no lines) when the font is missing.
    static TextLayout Make(std::string_view text, const TextStyle& style, Vector2 box);
    /// The width and height of one line of text at that face and size (0, 0 without the font).
    static Vector2 MeasureLine(std::string_view text, FontFace face, int size);
};

}  // namespace tw
