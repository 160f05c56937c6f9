/*
 * Works out where an interface picture lands on the screen and which part of its bitmap fills that
 * place, then hands both to the RenderContext. The fill cut is made twice, once on the local
 * rectangle with y up and once on the bitmap part with rows running down, so the two must change
 * together. The world corners of the cut rectangle then give the size, angle and mirroring of what
 * is drawn.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Blur.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/Screen.h"

namespace tw {
namespace {
// Built on first use and kept, so the reference stays valid. Draw tints it for a turned plain
// block, as its FillRect call passes no angle.
const Bitmap& WhitePixel() {
    static const Bitmap white = [] {
        Bitmap b = Bitmap::Make(1, 1, "white");
        b.SetPixel(0, 0, Color::white());
        return b;
    }();
    return white;
}

/// The rectangle shrunk to `aspect` (width over height), the spare room shared out by the pivot.
RectF FitAspect(RectF r, float aspect, Vector2 pivot) {
    // An empty rectangle or an aspect of zero or less comes back unchanged, which also keeps zero
    // out of the divisions below.
    if (aspect <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return r;
    if (aspect > r.w / r.h) {
        const float height = r.w / aspect;
        r.y += (r.h - height) * pivot.y;
        r.h = height;
    } else {
        // A 200 by 100 rectangle at aspect 1 becomes 100 wide, and a pivot of 0.5 moves x by 50.
        const float width = r.h * aspect;
        r.x += (r.w - width) * pivot.x;
        r.w = width;
    }
    return r;
}
}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    const float unitsPerPixel = sprite->pixelsPerUnit > 0.0f ? 100.0f / sprite->pixelsPerUnit : 1.0f;
    rectTransform().SetSize(sprite->region().size() * unitsPerPixel);
}

RectF Image::drawnLocalRect() {
    RectTransform& rt = rectTransform();
    RectF local = rt.rect();
    if (preserveAspect && sprite) {
        const RectF region = sprite->region();
        if (region.h > 0.0f) local = FitAspect(local, region.w / region.h, rt.pivot());
    }
    // Cut after the aspect fit, so the fill is a share of the fitted picture. At width 200, fill
    // 0.25 and origin End, x moves by 150 before the width drops to 50.
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == FillOrigin::End) local.x += local.w * (1.0f - fill);
        local.w *= fill;
    } else {
        if (fillOrigin == FillOrigin::End) local.y += local.h * (1.0f - fill);
        local.h *= fill;
    }
    return local;
}

int Image::blurRadiusPixels() {
    if (material <= 0.0f || !sprite || !sprite->FetchPixelsToShow()) return 0;
    RectTransform& rt = rectTransform();
    RectF local = rt.rect();
    const RectF region = sprite->region();
    if (preserveAspect && region.h > 0.0f) local = FitAspect(local, region.w / region.h, rt.pivot());
    if (local.w <= 0.0f) return 0;
    // Material 4 on a 512 pixel region shown 256 units wide gives radius 8. The width is taken
    // before the fill cut, so a changing fill leaves the radius alone.
    return static_cast<int>(std::lround(material * region.w / local.w));
}

void Image::Draw(RenderContext& context) {
    const Color tinted = drawColor();
    if (tinted.a <= 0.0f) return;
    const RectF local = drawnLocalRect();
    if (local.empty()) return;

    // The source part that matches the fill cut (bitmap rows run top to bottom).
    RectF source;
    const Bitmap* bitmap = nullptr;
    std::shared_ptr<const Bitmap> blurred;
    if (sprite && sprite->FetchPixelsToShow()) {
        const RectF region = sprite->region();
        source = region;
        const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::End) source.x += source.w * (1.0f - fill);
            source.w *= fill;
        } else {
            // Start keeps the bottom, whose rows come last: of 100 rows at fill 0.25, the source
            // skips 75 and keeps 25.
            if (fillOrigin == FillOrigin::Start) source.y += source.h * (1.0f - fill);
            source.h *= fill;
        }
        bitmap = sprite->FetchPixelsToShow().get();
        if (const int radius = blurRadiusPixels(); radius > 0) {
            blurred = Blur::Cached(*sprite->FetchPixelsToShow(), region, radius);
            bitmap = blurred.get();
            context.HoldUntilDrawn(blurred);
            // Into the blurred copy's pixels, which may be fewer than the region's.
            const float sx = static_cast<float>(blurred->width) / region.w;
            const float sy = static_cast<float>(blurred->height) / region.h;
            // The copy holds just the region, so the region's own offset comes off before scaling.
            source = {(source.x - region.x) * sx, (source.y - region.y) * sy, source.w * sx, source.h * sy};
        }
    } else if (sprite && sprite->source) {
        return;  // its picture is still being drawn: nothing shows rather than a plain box
    }

    const auto corners = rectTransform().LocalRectToWorld(local);
    const Vector2 lowerLeft = corners[0].xy(), upperLeft = corners[1].xy(), lowerRight = corners[3].xy();
    const Vector2 across = lowerRight - lowerLeft;
    const Vector2 up = upperLeft - lowerLeft;
    const float width = across.magnitude();
    const float height = up.magnitude();
    if (width <= 0.0f || height <= 0.0f) return;
    const float angle = std::atan2(across.y, across.x) * 180.0f / std::numbers::pi_v<float>;
    // A negative scale shows as a mirrored picture: flip it within the rectangle, then turn.
    const bool mirrored = across.x * up.y - across.y * up.x < 0.0f;
    const Vector2 centre = (corners[0].xy() + corners[2].xy()) * 0.5f;
    const float screenHeight = static_cast<float>(Screen::height());
    // Turns y over for a top-left origin: on a 720 pixel screen, a centre at 100 with height 40
    // gives y = 600.
    const RectF dest{centre.x - width * 0.5f, screenHeight - centre.y - height * 0.5f, width, height};
    const bool turned = std::abs(angle) > 0.01f || mirrored;

    if (!bitmap) {
        if (!turned)
            context.FillRect(dest, tinted);
        else
            context.DrawBitmap(WhitePixel(), {}, dest, tinted, angle, {width * 0.5f, height * 0.5f}, false,
                               mirrored);
        return;
    }
    context.DrawBitmap(*bitmap, source, dest, tinted, angle, {width * 0.5f, height * 0.5f}, false, mirrored);
}

}  // namespace tw
