#pragma once
#include <functional>
#include <memory>

namespace tw {

/// The platform's games service as the sign-in sees it. Desktop has none: the offline backend
/// offers a local player whose sign-in succeeds at once; tests install fakes.
class GamesServiceBackend {
public:
    virtual ~GamesServiceBackend() = default;

    /// Whether the platform offers a local player to authenticate.
    virtual bool HasLocalPlayer() = 0;
    /// Asks the service to authenticate the local player; `done(success)` may run at once or later.
    /// May throw when the request itself fails.
    virtual void Authenticate(std::function<void(bool)> done) = 0;

    /// The backend in use (the offline one unless another was installed).
    static GamesServiceBackend& Current();
    /// Installs `backend` (nullptr restores the offline one).
    static void Install(std::shared_ptr<GamesServiceBackend> backend);
};

/// A local offline player on a machine without a games service.
class OfflineGamesService final : public GamesServiceBackend {
public:
    bool HasLocalPlayer() override { return true; }
    void Authenticate(std::function<void(bool)> done) override { done(true); }
};

}  // namespace tw
