#pragma once
#include <chrono>

namespace tw {

/// When the progress was last saved and how often; a plain record nothing fills in yet.
struct SaveState {
    std::chrono::system_clock::time_point LastSaveTime{};
    int SaveCount = 0;
};

}  // namespace tw
