/*
 * Tells whether the store and social addresses are web links. Current() copies the configured
 * addresses once, on its first call, and returns that copy by reference, so replacements last for
 * the run.
 */
#include "frontend/OutboundLinks.h"

#include "engine/Platform.h"
#include "frontend/MenuLinks.h"

namespace tw {

bool OutboundLinks::hasStore() const { return Platform::IsWebLink(store); }

bool OutboundLinks::hasSocial() const { return Platform::IsWebLink(socialApp) || Platform::IsWebLink(socialWeb); }

OutboundLinks& OutboundLinks::Current() {
    static OutboundLinks links = Configured();
    return links;
}

OutboundLinks OutboundLinks::Configured() {
    return {menu_links::kStoreUrl, menu_links::kSocialAppUrl, menu_links::kSocialWebUrl};
}

}  // namespace tw
