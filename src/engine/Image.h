#pragma once
#include <memory>

#include "engine/Graphic.h"
#include "engine/RectF.h"
#include "engine/Sprite.h"

namespace tw {

/// Which way a filled image grows as `fillAmount` rises.
enum class FillMethod { Horizontal, Vertical };
/// The edge a filled image grows from: left for horizontal fills, bottom for vertical ones (Start), or
/// the opposite edge (End).
enum class FillOrigin { Start, End };

/// An interface picture: a sprite stretched over the element's rectangle (a plain block of colour
/// without a sprite), tinted by its colour, optionally cut by a fill amount and blurred by a material.
class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    /// 0..1: the share of the picture shown, cut away from the far edge (a time bar's remaining time).
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    /// Fit the sprite inside the rectangle at its own aspect ratio (placed by the pivot) instead of
    /// stretching it.
    bool preserveAspect = false;
    /// The blur material's value: 0 is sharp, larger is blurrier (a box radius in interface units).
    float material = 0.0f;

    /// Sizes the element to the sprite's pixels (at 100 pixels per unit; other sprites scale with it).
    void SetNativeSize();

    void Draw(RenderContext& context) override;

    /// The part of the rectangle drawn, in local units relative to the pivot (y up): the rectangle
    /// after the aspect fit and the fill cut.
    RectF drawnLocalRect();
    /// The blur radius in pixels of the sprite's bitmap for the current material and size (0: sharp).
    int blurRadiusPixels();
};

}  // namespace tw
