#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Vector3.h"

namespace tw {

class GameObject;

/// An object template: a named builder that makes a fresh, detached object tree with its stored local
/// placement (the builder uses GameObject::New and CreateChild and fills the components' fields).
class Prefab {
public:
    using Builder = std::function<std::unique_ptr<GameObject>()>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}

    const std::string& name() const { return m_name; }
    explicit operator bool() const { return static_cast<bool>(m_builder); }
    /// A fresh detached copy; asserts that the prefab has a builder that returns an object.
    std::unique_ptr<GameObject> Build() const;

private:
    std::string m_name;
    Builder m_builder;
};

/// Places a fresh copy of `prefab` under `parent` (nullptr: a root of the active scene). Without
/// `keepWorldPosition` its stored placement is local to the parent; with it, the stored placement is
/// kept in world space. Awake runs at once for the copy's active objects.
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr, bool keepWorldPosition = false);
/// Places a fresh copy at a world position and rotation (Euler degrees), under `parent` when given.
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Vector3 eulerAngles,
                        GameObject* parent = nullptr);

}  // namespace tw
