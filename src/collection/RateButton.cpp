#include "collection/RateButton.h"

#include "collection/AlbumManager.h"
#include "engine/Prefs.h"
#include "frontend/OutboundLinks.h"

namespace tw {

void RateButton::googlePlayAndUnlock() {
    AlbumManager* album = AlbumManager::instance.get();
    if (album) album->StartPopDown();
    Prefs::SetInt("Rate", 1);
    Prefs::Flush();
    // Without a store page the pop-up still thanks the player with the sticker; there is nothing to open.
    const OutboundLinks& links = OutboundLinks::Current();
    if (album && album->openURL && links.hasStore()) album->openURL(links.store);
}

}  // namespace tw
