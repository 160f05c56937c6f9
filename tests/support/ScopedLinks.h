#pragma once
#include <utility>

#include "frontend/OutboundLinks.h"

namespace tw::test {

/// Puts other rate and follow addresses in use for one test, as a build configured with them would
/// have, and the build's own back afterwards.
class ScopedLinks {
public:
    explicit ScopedLinks(OutboundLinks links) : m_saved(OutboundLinks::Current()) {
        OutboundLinks::Current() = std::move(links);
    }
    ~ScopedLinks() { OutboundLinks::Current() = m_saved; }
    ScopedLinks(const ScopedLinks&) = delete;
    ScopedLinks& operator=(const ScopedLinks&) = delete;

    /// A store page and a social profile (app link and web page), all http(s).
    static OutboundLinks All() {
        return {"https://store.example.com/tarnwhistle", "https://social.example.com/app/tarnwhistle",
                "https://social.example.com/tarnwhistle"};
    }

private:
    OutboundLinks m_saved;
};

}  // namespace tw::test
