/*
 * Holds the replaceable advert backend and clock source behind function-local statics, which are
 * built on first use and so don't depend on initialization order between source files.
 */
#include "services/AdvertBackend.h"

#include <chrono>

namespace tw {
namespace {

std::unique_ptr<AdvertBackend>& Installed() {
    static std::unique_ptr<AdvertBackend> backend;
    return backend;
}

UnixClock::Source& ClockSource() {
    static UnixClock::Source source;
    return source;
}

}  // namespace

AdvertBackend& AdvertBackend::Current() {
    static AdvertBackend unconnected;
    auto& installed = Installed();
    return installed ? *installed : unconnected;
}

// Destroys the previously installed backend, so references obtained earlier from Current() to that
// backend must not be kept.
void AdvertBackend::Install(std::unique_ptr<AdvertBackend> backend) { Installed() = std::move(backend); }

namespace UnixClock {

std::int32_t Now() {
    if (auto& source = ClockSource()) return source();
    using namespace std::chrono;
    return static_cast<std::int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void SetSource(Source source) { ClockSource() = std::move(source); }

}  // namespace UnixClock
}  // namespace tw
