#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tw {

/// The platform's games service. Desktop has none of its own: the offline backend offers the account's
/// user as the local player, whose sign-in succeeds at once, and keeps achievements and scores in the
/// local service (LocalGamesService). Tests install fakes for the sign-in; what they do not override
/// is recorded locally as well.
class GamesServiceBackend {
public:
    virtual ~GamesServiceBackend() = default;

    /// Whether the platform offers a local player to authenticate.
    virtual bool HasLocalPlayer() = 0;
    /// Asks the service to authenticate the local player; `done(success)` may run at once or later.
    /// May throw when the request itself fails.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    /// The signed-in player's name as the service shows it; empty when nobody is signed in.
    virtual std::string PlayerName() { return {}; }

    /// Records an achievement; true when it was not unlocked before.
    virtual bool UnlockAchievement(const std::string& id, std::int64_t unixTime);
    /// Posts a score played with `character`; its rank from 0 when it made the board.
    virtual std::optional<std::size_t> PostScore(std::int64_t score, std::int64_t unixTime,
                                                 const std::string& character);

    /// The backend in use (the offline one unless another was installed).
    static GamesServiceBackend& Current();
    /// Installs `backend` (nullptr restores the offline one).
    static void Install(std::shared_ptr<GamesServiceBackend> backend);
};

/// The local player of a machine without a games service: the account's user, signed in at once.
class OfflineGamesService final : public GamesServiceBackend {
public:
    bool HasLocalPlayer() override { return true; }
    void Authenticate(std::function<void(bool)> done) override {
        m_signedIn = true;
        done(true);
    }
    std::string PlayerName() override;

    /// The account's user name: the password database's entry, else $USER, else "Player".
    static std::string AccountUserName();

private:
    bool m_signedIn = false;
};

}  // namespace tw
