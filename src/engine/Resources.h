#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace tw {

/// Named folders of sprites that game code loads by name, the way a shipped game reads a resource
/// folder. A folder is a loader run on first use; its sprites are then kept for the rest of the run.
namespace Resources {

using SpritePtr = std::shared_ptr<const Sprite>;
using FolderLoader = std::function<std::vector<SpritePtr>()>;

/// Registers (or replaces, dropping what was loaded) the folder `name`. Nothing is loaded yet.
void RegisterFolder(const std::string& name, FolderLoader loader);
bool HasFolder(const std::string& name);
/// Every sprite of the folder, loaded on the first call; empty for a folder never registered.
std::vector<SpritePtr> LoadAll(const std::string& name);
/// The sprite of that name in the folder, or nullptr.
SpritePtr Load(const std::string& folder, const std::string& spriteName);
/// Forgets every folder (tests).
void Clear();

}  // namespace Resources
}  // namespace tw
