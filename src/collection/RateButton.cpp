/*
 * Closes the pop-up and flushes the flag before opening the store page, so leaving the game there
 * cannot lose it.
 */
#include "collection/RateButton.h"

#include "collection/AlbumManager.h"
#include "engine/Prefs.h"
#include "frontend/MenuLinks.h"

namespace tw {

void RateButton::googlePlayAndUnlock() {
    AlbumManager* album = AlbumManager::instance.get();
    if (album) album->StartPopDown();
    Prefs::SetInt("Rate", 1);
    Prefs::Flush();
    if (album && album->openURL) album->openURL(menu_links::kStoreUrl);
}

}  // namespace tw
