// Any bytes as a replay file: the reader either refuses them or gives a replay within every bound,
// which writes back to bytes that read back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "fuzz/MemoryFileOps.h"
#include "run/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        tw::Log::SetQuiet(true);
        return true;
    }();
    (void)ready;
    const tw::ReplayFormat::Decoded decoded =
        tw::ReplayFormat::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded.replay) {
        if (decoded.error.empty()) tw::fuzz::Broken("a refused replay has no reason");
        return 0;
    }
    std::string problem;
    if (!tw::ReplayFormat::Check(*decoded.replay, problem)) tw::fuzz::Broken("a replay read breaks a bound");
    const std::string written = tw::ReplayFormat::Encode(*decoded.replay);
    const tw::ReplayFormat::Decoded again = tw::ReplayFormat::Decode(written);
    if (!again.replay || !(*again.replay == *decoded.replay)) tw::fuzz::Broken("a replay read back differs");
    return 0;
}
