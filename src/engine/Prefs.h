#pragma once
#include <string>

namespace tw {

/// The preference store: integers and strings by key, written to "prefs.json" in the data folder by
/// Flush (crash-safe). A missing key reads 0 or empty.
namespace Prefs {

int GetInt(const std::string& key, int fallback = 0);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key, const std::string& fallback = "");
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
/// Writes the store now; false (logged once) when the write failed, the store stays in memory.
bool Flush();
/// Drops what is in memory and reads "prefs.json" of the current data folder again (start-up, tests).
void Reload();

}  // namespace Prefs
}  // namespace tw
