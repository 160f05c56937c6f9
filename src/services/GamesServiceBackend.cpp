/*
 * Keeps the one installed backend and supplies the default recording. A backend that does not
 * override UnlockAchievement or PostScore has them passed to LocalGamesService. A reference from
 * Current() should not be held across Install, which may destroy the backend it refers to.
 */
#include "services/GamesServiceBackend.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "services/LocalGamesService.h"

namespace tw {
namespace {
std::shared_ptr<GamesServiceBackend>& Installed() {
    // Being local to the function, the offline backend is made at the first call, whichever caller
    // comes first.
    static std::shared_ptr<GamesServiceBackend> backend = std::make_shared<OfflineGamesService>();
    return backend;
}
}  // namespace

GamesServiceBackend& GamesServiceBackend::Current() { return *Installed(); }

void GamesServiceBackend::Install(std::shared_ptr<GamesServiceBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_shared<OfflineGamesService>();
}

bool GamesServiceBackend::UnlockAchievement(const std::string& id, std::int64_t unixTime) {
    return LocalGamesService::Current().Unlock(id, unixTime);
}

std::optional<std::size_t> GamesServiceBackend::PostScore(std::int64_t score, std::int64_t unixTime,
                                                          const std::string& character) {
    return LocalGamesService::Current().AddScore(score, unixTime, character);
}

std::string OfflineGamesService::PlayerName() { return m_signedIn ? AccountUserName() : std::string(); }

std::string OfflineGamesService::AccountUserName() {
    // getpwuid gives null for a user id without an entry.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "Player";
}

}  // namespace tw
