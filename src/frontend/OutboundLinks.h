#pragma once
#include <string>

namespace tw {

/// The addresses the rate and follow buttons open: the build's settings unless a test puts others in.
/// Only http(s) addresses count; a button whose address does not is not shown.
struct OutboundLinks {
    std::string store;
    std::string socialApp;
    std::string socialWeb;

    bool hasStore() const;
    /// Either social address is a web link.
    bool hasSocial() const;

    /// The links in use.
    static OutboundLinks& Current();
    /// The links this build was configured with.
    static OutboundLinks Configured();
};

}  // namespace tw
