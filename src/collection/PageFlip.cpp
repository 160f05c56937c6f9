/*
 * Slides a mask sideways by `progress` while its content keeps its measured place. LateUpdate
 * moves the mask first and then rewrites the content's x, because the content is the mask's child
 * and has just been carried along.
 */
#include "collection/PageFlip.h"

#include "collection/PageSwiper.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace tw {

void PageFlip::Start() {
    pageMask = gameObject();
    m_builtMaskPlace = RectTransform::Of(gameObject()).anchoredPosition();
    if (gameObject().childCount() > 0) {
        pageContainer = gameObject().GetChild(0);
        m_builtContentPlace = RectTransform::Of(*pageContainer).anchoredPosition();
    }
    Measure();
}

void PageFlip::OnScreenResized() {
    // Both go back to their built places before Measure runs, or a position already slid would be
    // taken as the starting point. At width 1000 the full slide is 2300.
    RectTransform::Of(gameObject()).SetAnchoredPosition(m_builtMaskPlace);
    if (pageContainer) RectTransform::Of(*pageContainer).SetAnchoredPosition(m_builtContentPlace);
    Measure();
}

void PageFlip::Measure() {
    distance = initialDistance = static_cast<float>(Screen::width()) * 2.3f;
    initialPageMaskPos = PlacedWorldPosition(gameObject());
    if (pageContainer) initialPageContainerPos = PlacedWorldPosition(*pageContainer);
}

void PageFlip::LateUpdate() {
    if (pageMask) {
        Vector3 at = pageMask->transform().position();
        at.x = initialPageMaskPos.x - distance * progress;
        pageMask->transform().SetPosition(at);
    }
    if (pageContainer) {
        Vector3 at = pageContainer->transform().position();
        at.x = initialPageContainerPos.x;
        pageContainer->transform().SetPosition(at);
    }
}

}  // namespace tw
