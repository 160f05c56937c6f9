#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tw {

/// The advertising service's result codes for an advert that has ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// Where the game meets an advertising service. None is connected: the built-in backend is never
/// initialized, has no advert ready and shows nothing. A real service (or a test's fake) is installed
/// in its place and reports the end of an advert to AdController::OnUnityAdsDidFinish.
class AdvertBackend {
public:
    virtual ~AdvertBackend() = default;

    virtual bool IsInitialized() const { return false; }
    virtual bool IsReady(const std::string& placementId) const {
        (void)placementId;
        return false;
    }
    virtual void Show(const std::string& placementId) { (void)placementId; }
    /// An advert is on the screen now (it has not reported its end yet).
    virtual bool IsShowing() const { return false; }

    /// The backend in use: the unconnected one unless another was installed.
    static AdvertBackend& Current();
    /// Puts `backend` in use; an empty pointer puts the unconnected one back.
    static void Install(std::unique_ptr<AdvertBackend> backend);
};

/// The wall clock the advert timers count with: whole seconds since 1970-01-01 00:00 UTC, truncated to
/// a signed 32-bit value as the record stores them.
namespace UnixClock {

using Source = std::function<std::int32_t()>;

std::int32_t Now();
/// Replaces the device clock (tests); an empty source puts the device clock back.
void SetSource(Source source);

}  // namespace UnixClock
}  // namespace tw
