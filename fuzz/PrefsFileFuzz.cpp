// Any bytes as the preference file: the game reads some store (the file's or an empty one), writes it
// back, and reads back exactly what it wrote.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "fuzz/MemoryFileOps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        tw::Log::SetQuiet(true);
        tw::Platform::SetDataFolder("/fuzz");
        return true;
    }();
    (void)ready;
    const std::string file = "/fuzz/prefs.json";

    tw::fuzz::MemoryFileOps ops;
    ops.files[file] = std::string(reinterpret_cast<const char*>(data), size);
    tw::Prefs::Reload();
    (void)tw::Prefs::GetInt("Music");
    (void)tw::Prefs::GetString("Language");
    tw::Prefs::SetInt("FuzzProbe", 7);
    if (!tw::Prefs::Flush()) tw::fuzz::Broken("the store could not be written");
    const std::string written = ops.files[file];

    tw::Prefs::Reload();
    if (tw::Prefs::GetInt("FuzzProbe") != 7) tw::fuzz::Broken("a value written was not read back");
    tw::Prefs::SetInt("FuzzProbe", 7);  // the same store again: it must write the same bytes
    if (!tw::Prefs::Flush() || ops.files[file] != written) tw::fuzz::Broken("the store read back writes otherwise");
    return 0;
}
