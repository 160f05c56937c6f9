#pragma once
#include "engine/Component.h"

namespace tw {

/// The button of Blue Bird's pop-up until the studio was followed: records the follow and opens the
/// studio's profile, in the app or, when no app took the link at once, on the web.
class FollowButton : public Component {
public:
    /// Seconds within which the app link counts as not taken.
    static constexpr float kWebFallbackSeconds = 1.0f;

    void twitterAndUnlock();
};

}  // namespace tw
