#pragma once
#include <optional>
#include <string>

namespace tw {

/// Plain text files in the data folder, each named by a bare file name.
class FileManager {
public:
    /// Replaces the file (crash-safe) with `text` and one "\n"; false when the write failed.
    static bool WriteToFile(const std::string& fileName, const std::string& text);
    /// The whole file, or nothing when it is missing or cannot be read.
    static std::optional<std::string> ReadFromFile(const std::string& fileName);
    static bool CheckIfFileExists(const std::string& fileName);
};

}  // namespace tw
