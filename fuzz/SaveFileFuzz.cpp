// Any bytes as the save file: the game always starts on a record, and whatever record it starts on
// saves and comes back the same at the next start.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "fuzz/MemoryFileOps.h"
#include "save/ProgressManager.h"
#include "save/RecordText.h"

namespace {

std::string TextOf(tw::GameProgress record) {
    record.hash.clear();
    return tw::RecordText::Write(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using tw::ProgressManager;
    static const bool ready = [] {
        tw::Log::SetQuiet(true);
        tw::Platform::SetDataFolder("/fuzz");
        return true;
    }();
    (void)ready;

    tw::fuzz::MemoryFileOps ops;
    ops.files["/fuzz/Tarnwhistle.dat"] = std::string(reinterpret_cast<const char*>(data), size);
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    if (!ProgressManager::Instance().ProgressHasLoaded) tw::fuzz::Broken("the load did not finish");
    if (!ProgressManager::Instance().SaveProgress(false)) tw::fuzz::Broken("the record loaded could not be saved");
    const std::string saved = TextOf(ProgressManager::Instance().progress);

    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    if (TextOf(ProgressManager::Instance().progress) != saved) tw::fuzz::Broken("a saved record read back otherwise");
    ProgressManager::ResetInstance();
    return 0;
}
