// The menu's ways out of the game: the studio's social page, the store page, the privacy note.
#include "frontend/MenuManager.h"

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "frontend/OutboundLinks.h"
#include "services/ServiceScreens.h"

namespace tw {

void MenuManager::LauchTwitterPage() {
    const OutboundLinks& links = OutboundLinks::Current();
    if (!links.hasSocial()) return;
    m_twitterNote = Time::timeSinceLevelLoad();
    Prefs::SetInt("Follow", 1);
    Prefs::Flush();
    if (Platform::IsWebLink(links.socialApp)) openURL(links.socialApp);
    if (Platform::IsWebLink(links.socialWeb) &&
        (!Platform::IsWebLink(links.socialApp) ||
         Time::timeSinceLevelLoad() - m_twitterNote <= kSocialWebFallbackSeconds))
        openURL(links.socialWeb);
}

void MenuManager::LaunchGooglePlay() {
    const OutboundLinks& links = OutboundLinks::Current();
    if (!links.hasStore()) return;
    Prefs::SetInt("Rate", 1);
    Prefs::Flush();
    openURL(links.store);
}

// An offline game has no policy page to send the player to: it says what it keeps, in the game.
void MenuManager::LauchPrivacyPolicy() {
    if (ServiceScreens::instance) ServiceScreens::instance->Show(ServiceScreens::Sheet::privacy);
}

}  // namespace tw
