#pragma once
#include <string>

#include "engine/Graphic.h"
#include "engine/TextLayout.h"

namespace tw {

/// Normal or bold type.
enum class FontStyle { Normal, Bold };
/// What happens to lines wider than the element.
enum class HorizontalWrapMode { Wrap, Overflow };

/// An interface label: a string set in the element's rectangle at a font size in interface units,
/// aligned by one of nine anchors, optionally sized to fit (best fit) and wrapped at spaces to the
/// rectangle's width. Words are never split: a text that does not fit is set smaller instead.
///
/// Layouts and text textures are cached by the renderer (keyed by text, style and box), so a label that
/// does not change costs no texture work per frame. Text is drawn upright; rotation is not applied.
class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f); }

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Choose the largest size from resizeTextMinSize to resizeTextMaxSize whose lines fit the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    /// Without best fit, a text that does not fit its box at fontSize (a word wider than the box, more lines
    /// than it holds) shrinks down to this share of fontSize; 1 keeps the size whatever happens.
    float shrinkLimit = 0.6f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;

    /// The style the renderer gets: sizes turned into screen pixels by the element's world scale.
    TextStyle ScreenStyle();
    /// The text's layout as it will be drawn (screen pixels), e.g. to read the best-fit size.
    TextLayout Layout();
    /// The layout with `pixelsPerUnit` screen pixels to an interface unit, whatever its parents' scales are
    /// now: a label on a hidden pop-up, or one still scaling in, measured as it will be once at rest.
    TextLayout LayoutAt(float pixelsPerUnit);

    void Draw(RenderContext& context) override;

private:
    float PixelsPerUnit();
    TextStyle StyleAt(float pixelsPerUnit) const;
};

}  // namespace tw
