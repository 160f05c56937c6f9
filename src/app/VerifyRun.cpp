#include "app/VerifyRun.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <filesystem>

#include "content/DiskCache.h"
#include "engine/AudioBackend.h"
#include "engine/Log.h"
#include "run/Replay.h"
#include "scenes/ReplayRun.h"

namespace tw {

std::optional<std::string> ReadReplayFile(const std::string& path, std::string& error) {
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    if (code) {
        error = "cannot read the replay file";
        return std::nullopt;
    }
    // Bounded before reading: the file is anyone's.
    if (size > ReplayFormat::kMaxFileBytes) {
        error = "the replay is larger than any match makes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != EOF) {
        error = "cannot read the replay file";
        return std::nullopt;
    }
    return bytes;
}

int VerifyRunFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = ReadReplayFile(path, error);
    if (!bytes) {
        std::printf("%s\n", nlohmann::json{{"error", error}}.dump().c_str());
        return 1;
    }
    AudioBackend::InstallDefault(true);
    // The match's pictures and sounds are drawn the same as in the game; the art cache (not the
    // player's data) spares drawing them again for every run verified.
    if (const std::string folder = DiskCache::UserFolder(); !folder.empty())
        DiskCache::Install(std::make_shared<const DiskCache>(folder));
    const ReplayRun::Verdict verdict = ReplayRun::Verify(*bytes);
    AudioBackend::Install(nullptr);
    std::printf("%s\n", ReplayRun::Json(verdict).c_str());
    std::fflush(stdout);
    return verdict.ok ? 0 : 1;
}

}  // namespace tw
