/*
 * Keeps one process-wide map from scene name to builder, with no locking of its own.
 */
#include "engine/SceneRegistry.h"

#include <map>

namespace tw::SceneRegistry {
namespace {
std::map<std::string, Builder>& Builders() {
    // Built on the first call, so static initializers in other source files can already register
    // scenes.
    static std::map<std::string, Builder> builders;
    return builders;
}
}  // namespace

void Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

void Unregister(const std::string& name) { Builders().erase(name); }

bool Has(const std::string& name) { return Builders().count(name) != 0; }

const Builder* Find(const std::string& name) {
    auto it = Builders().find(name);
    return it == Builders().end() ? nullptr : &it->second;
}

}  // namespace tw::SceneRegistry
