/*
 * Handles a press in one pass: it closes the pop-up, saves the follow and opens the profile
 * through the album manager's opener.
 */
#include "collection/FollowButton.h"

#include "collection/AlbumManager.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "frontend/MenuLinks.h"

namespace tw {

void FollowButton::twitterAndUnlock() {
    AlbumManager* album = AlbumManager::instance.get();
    if (album) album->StartPopDown();
    // Stored before the early return, so the follow counts even without an opener.
    Prefs::SetInt("Follow", 1);
    Prefs::Flush();
    if (!album || !album->openURL) return;
    const float noted = Time::timeSinceLevelLoad();
    album->openURL(menu_links::kSocialAppUrl);
    if (Time::timeSinceLevelLoad() - noted <= kWebFallbackSeconds) album->openURL(menu_links::kSocialWebUrl);
}

}  // namespace tw
