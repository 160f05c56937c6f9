#include "engine/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/RenderContext.h"

namespace tw {
namespace {
int ToPixels(int units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }
}  // namespace

float Text::PixelsPerUnit() {
    RectTransform& rt = rectTransform();
    const auto corners = rt.GetWorldCorners();
    const RectF local = rt.rect();
    // The height on screen over the height in units: canvas scale and every parent's scale at once.
    if (local.h > 0.0f) return (corners[1] - corners[0]).magnitude() / local.h;
    return std::abs(transform().lossyScale().y);
}

TextStyle Text::ScreenStyle() { return StyleAt(PixelsPerUnit()); }

TextStyle Text::StyleAt(float scale) const {
    TextStyle style;
    style.fontSize = ToPixels(fontSize, scale);
    style.face = fontStyle == FontStyle::Bold ? FontFace::Bold : FontFace::Regular;
    style.alignment = alignment;
    style.bestFit = resizeTextForBestFit;
    style.minSize = ToPixels(resizeTextMinSize, scale);
    style.maxSize = std::max(style.minSize, ToPixels(resizeTextMaxSize, scale));
    const float limit = std::clamp(shrinkLimit, 0.0f, 1.0f);
    style.shrinkFloor = limit >= 1.0f ? 0 : std::max(1, static_cast<int>(std::lround(fontSize * limit * scale)));
    style.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    style.lineSpacing = lineSpacing;
    return style;
}

TextLayout Text::Layout() {
    return TextLayout::Make(text, ScreenStyle(), rectTransform().screenRect().size());
}

TextLayout Text::LayoutAt(float pixelsPerUnit) {
    return TextLayout::Make(text, StyleAt(pixelsPerUnit), rectTransform().rect().size() * pixelsPerUnit);
}

void Text::Draw(RenderContext& context) {
    if (text.empty()) return;
    const Color tinted = drawColor();
    if (tinted.a <= 0.0f) return;
    if (PixelsPerUnit() <= 0.0f) return;  // scaled to nothing
    const RectF box = rectTransform().screenRect();
    // The context keeps the layout (and the line textures), so an unchanged label is not set again.
    context.DrawText(context.LayoutText(text, ScreenStyle(), box.size()), box, tinted);
}

}  // namespace tw
