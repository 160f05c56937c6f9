/*
 * Puts the follow in the preferences and flushes them before opening a link, so the record stands
 * even when there is no album or link to open.
 */
#include "collection/FollowButton.h"

#include "collection/AlbumManager.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Platform.h"
#include "frontend/OutboundLinks.h"

namespace tw {

void FollowButton::twitterAndUnlock() {
    AlbumManager* album = AlbumManager::instance.get();
    if (album) album->StartPopDown();
    Prefs::SetInt("Follow", 1);
    Prefs::Flush();
    if (!album || !album->openURL) return;
    const OutboundLinks& links = OutboundLinks::Current();
    const bool hasApp = Platform::IsWebLink(links.socialApp);
    const float noted = Time::timeSinceLevelLoad();
    if (hasApp) album->openURL(links.socialApp);
    // Without an app link the web page opens at once; with one, a gap of 1.5 seconds skips it.
    if (Platform::IsWebLink(links.socialWeb) && (!hasApp || Time::timeSinceLevelLoad() - noted <= kWebFallbackSeconds))
        album->openURL(links.socialWeb);
}

}  // namespace tw
