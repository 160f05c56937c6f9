/*
 * Keeps a process-wide map from folder name to a loader and the sprites it produced. Registering
 * stores only the loader; the first LoadAll runs it and fills the cache, and Load searches that
 * same list by name.
 */
#include "engine/Resources.h"

#include <map>
#include <optional>
#include <utility>

namespace tw::Resources {
namespace {

struct Folder {
    FolderLoader loader;
    std::optional<std::vector<SpritePtr>> sprites;
};

std::map<std::string, Folder, std::less<>>& Folders() {
    static std::map<std::string, Folder, std::less<>> folders;
    return folders;
}

}  // namespace

void RegisterFolder(const std::string& name, FolderLoader loader) {
    Folders()[name] = Folder{std::move(loader), {}};
}

bool HasFolder(const std::string& name) { return Folders().contains(name); }

std::vector<SpritePtr> LoadAll(const std::string& name) {
    auto it = Folders().find(name);
    if (it == Folders().end()) return {};
    Folder& folder = it->second;
    // An empty optional, not an empty vector, means "not loaded yet", so a loader that returned no
    // sprites is not run again.
    if (!folder.sprites) folder.sprites = folder.loader ? folder.loader() : std::vector<SpritePtr>{};
    return *folder.sprites;
}

SpritePtr Load(const std::string& folder, const std::string& spriteName) {
    for (const SpritePtr& sprite : LoadAll(folder))
        if (sprite && sprite->name == spriteName) return sprite;
    return nullptr;
}

void Clear() { Folders().clear(); }

}  // namespace tw::Resources
