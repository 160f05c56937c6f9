/*
 * Scales the sprite region to the element's height: a 200 x 100 region at height 50 gets width
 * 100.
 */
#include "collection/ImageResizer.h"

#include "engine/Image.h"

namespace tw {

void ImageResizer::Start() {
    Image* image = GetComponent<Image>();
    if (!image || !image->sprite) return;
    const RectF region = image->sprite->region();
    if (region.h <= 0.0f) return;
    RectTransform& element = image->rectTransform();
    element.SetSizeDelta({element.rect().h / region.h * region.w, 0.0f});
}

}  // namespace tw
