/*
 * Sets the page's top offset from the screen's height over width: at 2.0 it is (2.0 - 1.65) * -600
 * = -210, while at 1.65 or below the offset is left alone.
 */
#include "frontend/CreditsCenterer.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace tw {

void CreditsCenterer::Start() {
    m_rect = &RectTransform::Of(gameObject());
    m_placedTop = m_rect->offsetMax().y;
    CenterCredits();
}

void CreditsCenterer::OnScreenResized() {
    if (!m_rect) return;
    // CenterCredits writes nothing on wide screens, so an earlier fit would remain without this
    // reset.
    m_rect->SetOffsetMax({m_rect->offsetMax().x, m_placedTop});
    CenterCredits();
}

void CreditsCenterer::CenterCredits() {
    if (!m_rect) m_rect = &RectTransform::Of(gameObject());
    const float r = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    if (r > kDesignRatio) {
        const Vector2 upperRight = m_rect->offsetMax();
        m_rect->SetOffsetMax({upperRight.x, (r - kDesignRatio) * -kUnitsPerRatio});
    }
}

}  // namespace tw
