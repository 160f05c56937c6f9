/*
 * Keeps one shared backend in a function-local static, created offline on first use. Install
 * replaces null with a new offline one, so Current can always dereference it.
 */
#include "services/GamesServiceBackend.h"

namespace tw {
namespace {
std::shared_ptr<GamesServiceBackend>& Installed() {
    static std::shared_ptr<GamesServiceBackend> backend = std::make_shared<OfflineGamesService>();
    return backend;
}
}  // namespace

GamesServiceBackend& GamesServiceBackend::Current() { return *Installed(); }

void GamesServiceBackend::Install(std::shared_ptr<GamesServiceBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_shared<OfflineGamesService>();
}

}  // namespace tw
