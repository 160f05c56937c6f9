/*
 * Slides a mask left while its content keeps its column on screen: Start records both resting
 * places, and LateUpdate offsets the mask from its own by distance times progress.
 */
#include "collection/PageFlip.h"

#include "collection/PageSwiper.h"
#include "engine/Screen.h"

namespace tw {

void PageFlip::Start() {
    distance = initialDistance = static_cast<float>(Screen::width()) * 2.3f;
    pageMask = gameObject();
    initialPageMaskPos = PlacedWorldPosition(gameObject());
    if (gameObject().childCount() > 0) {
        pageContainer = gameObject().GetChild(0);
        initialPageContainerPos = PlacedWorldPosition(*pageContainer);
    }
}

void PageFlip::LateUpdate() {
    if (pageMask) {
        Vector3 at = pageMask->transform().position();
        at.x = initialPageMaskPos.x - distance * progress;
        pageMask->transform().SetPosition(at);
    }
    // Must follow the mask's move, because a child is carried along with its parent; only x is put
    // back.
    if (pageContainer) {
        Vector3 at = pageContainer->transform().position();
        at.x = initialPageContainerPos.x;
        pageContainer->transform().SetPosition(at);
    }
}

}  // namespace tw
