// Any text as the record inside a save file, reached past the digest: it is refused with an error or
// read into a record, and a record read that way saves with its own digest and loads back the same.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "fuzz/MemoryFileOps.h"
#include "save/DataSerializer.h"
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
    if (size == 0) return 0;  // an empty text is not encrypted: the codec refuses it before reading

    const std::string text(reinterpret_cast<const char*>(data), size);
    tw::GameProgress record;
    try {
        record = tw::DataSerializer::Deserialize(
            tw::DataSerializer::encrypt(text, tw::DataSerializer::ENCRYPTED_KEY));
    } catch (const tw::SaveDataError&) {
        return 0;
    }
    // Writing is stable: the digest of a record must not depend on how often it was written.
    if (tw::RecordText::Write(tw::RecordText::Read(tw::RecordText::Write(record))) != tw::RecordText::Write(record)) {
        tw::fuzz::Broken("a record written and read back writes otherwise");
    }
    const auto& names = *record.Stats_CharacterGamesPlayed_Name;
    const auto& counts = *record.Stats_CharacterGamesPlayed_Count;
    if (names.size() != counts.size()) return 0;  // refused by the load, which is tested on its own
    for (std::size_t i = 0; i < names.size(); ++i) (*record.Stats_CharacterGamesPlayed)[names[i]] = counts[i];

    tw::fuzz::MemoryFileOps ops;
    ProgressManager::ResetInstance();
    ProgressManager& manager = ProgressManager::Instance();
    manager.progress = record;
    manager.ProgressHasLoaded = true;
    if (!manager.SaveProgress(false)) tw::fuzz::Broken("a record read could not be saved");

    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    for (const auto& [path, bytes] : ops.files) {
        if (path.find(".bad-") != std::string::npos) tw::fuzz::Broken("the saved record was refused at the next start");
    }
    // A load holds stored values to their ranges (a hand-made 5 in a 0-or-1 flag), so the first read
    // may differ from what was saved; from then on a record saved reads back exactly as saved.
    const tw::GameProgress loaded = ProgressManager::Instance().progress;
    ProgressManager::ResetInstance();
    ProgressManager& again = ProgressManager::Instance();
    again.progress = loaded;
    again.ProgressHasLoaded = true;
    if (!again.SaveProgress(false)) tw::fuzz::Broken("a loaded record could not be saved");
    const std::string resaved = TextOf(again.progress);
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    if (TextOf(ProgressManager::Instance().progress) != resaved) tw::fuzz::Broken("a saved record read back otherwise");
    ProgressManager::ResetInstance();
    return 0;
}
