/*
 * Turns bare file names into data-folder paths and hands the work to AtomicFile and FileOps, so
 * callers get false or an empty result on failure.
 */
#include "save/FileManager.h"

#include <cerrno>
#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/FileOps.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SafeFile.h"

namespace tw {
namespace {
std::string PathOf(const std::string& fileName) { return Platform::DataFolder() + "/" + fileName; }
}  // namespace

bool FileManager::WriteToFile(const std::string& fileName, const std::string& text) {
    std::string error;
    // ReadFromFile does not strip the added newline: "abc" written here reads back as "abc\n".
    if (AtomicFile::Write(PathOf(fileName), text + "\n", &error)) return true;
    Log::Error("Could not write " + fileName + ": " + error);
    return false;
}

std::optional<std::string> FileManager::ReadFromFile(const std::string& fileName) {
    std::string bytes;
    int rc = FileOps::Current().ReadAll(PathOf(fileName), bytes, AtomicFile::kStoredFileCap);
    if (rc == 0) return bytes;
    // These two codes get wording of their own; other failures go to strerror as errno values.
    if (rc == SafeFile::kNotAFile || rc == SafeFile::kTooLarge) {
        Log::Error("Could not read " + fileName + ": " + (rc == SafeFile::kNotAFile ? "it is not a plain file" : "it is too large"));
    } else if (rc != ENOENT) {
        // A missing file is an ordinary answer, so ENOENT returns nothing without a log line.
        Log::Error("Could not read " + fileName + ": " + std::strerror(rc));
    }
    return std::nullopt;
}

bool FileManager::CheckIfFileExists(const std::string& fileName) {
    return FileOps::Current().Exists(PathOf(fileName));
}

}  // namespace tw
