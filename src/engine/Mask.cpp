#include "engine/Mask.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace tw {

RectF Mask::clipRect() const { return RectTransform::Of(gameObject()).screenRect(); }

bool Mask::ContainsScreenPoint(Vector2 point) const {
    const RectF clip = clipRect();
    const Vector2 yDown{point.x, static_cast<float>(Screen::height()) - point.y};
    return yDown.x >= clip.x && yDown.x <= clip.xMax() && yDown.y >= clip.y && yDown.y <= clip.yMax();
}

}  // namespace tw
