#include "engine/AudioBackend.h"

#include "engine/SdlAudioBackend.h"
#include "engine/SilentAudioBackend.h"

namespace tw {
namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

int g_nextSerial = 1;
}  // namespace

AudioBackend::AudioBackend() : m_serial(g_nextSerial++) {}

AudioBackend::~AudioBackend() = default;

AudioBackend& AudioBackend::Current() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    return *backend;
}

AudioBackend& AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    auto& installed = Installed();
    // Close the old device before the new one opens.
    installed.reset();
    installed = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    return *installed;
}

AudioBackend& AudioBackend::InstallDefault(bool headless) {
    // The old backend goes first: SDL_mixer opens one device at a time.
    AudioBackend& silent = Install(nullptr);
    if (headless) return silent;
    if (auto device = SdlAudioBackend::Open()) return Install(std::move(device));
    return silent;
}

}  // namespace tw
