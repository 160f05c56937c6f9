#pragma once
#include <functional>
#include <string>

namespace tw {

class Scene;

/// Scene name to builder: the builder fills an empty, not yet loaded Scene with its objects.
namespace SceneRegistry {

using Builder = std::function<void(Scene&)>;

/// Registers (or replaces) the builder of `name`.
void Register(const std::string& name, Builder builder);
void Unregister(const std::string& name);
bool Has(const std::string& name);
/// The builder of `name`, or nullptr when none is registered.
const Builder* Find(const std::string& name);

}  // namespace SceneRegistry
}  // namespace tw
