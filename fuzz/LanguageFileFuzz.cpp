// Any bytes as a language file: the game finishes loading its texts, and every text it took from the
// file is what a lookup of its key answers.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "fuzz/MemoryFileOps.h"
#include "words/LocalizationManager.h"

namespace {

char g_folder[] = "/tmp/tw-fuzz-lang-XXXXXX";

/// A folder of its own for the language file, removed at exit.
const std::string& Folder() {
    static const std::string folder = [] {
        if (::mkdtemp(g_folder) == nullptr) tw::fuzz::Broken("no temporary folder");
        std::atexit([] { std::filesystem::remove_all(g_folder); });
        return std::string(g_folder);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using tw::LocalizationManager;
    static tw::Engine* engine = [] {
        tw::Log::SetQuiet(true);
        tw::Platform::SetDataFolder(Folder());
        auto* made = new tw::Engine(tw::Engine::Options{.headless = true, .fixedStep = 1.0 / 60.0});
        tw::SceneRegistry::Register("FuzzLanguage", [](tw::Scene& scene) {
            scene.Create("LocalizationManager").AddComponent<LocalizationManager>().languageFolder = Folder();
        });
        tw::SceneManager::LoadScene("FuzzLanguage");
        made->RunFrames(1);
        return made;
    }();

    std::ofstream(Folder() + "/english.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LocalizationManager& manager = *LocalizationManager::instance;
    manager.areLoaded = false;
    manager.inicializaDic();
    engine->RunFrames(2);
    if (!manager.getReady()) tw::fuzz::Broken("the texts never finished loading");
    manager.actualLanguage = tw::language::english;
    for (const auto& [key, value] : manager.english) {
        if (manager.getText(key) != value) tw::fuzz::Broken("a text read is not what its key answers");
    }
    return 0;
}
