#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"

namespace tw {

/// Calls bound to one keyboard key.
struct FunctionPair {
    std::vector<std::function<void()>> function;
    KeyCode keycode = KeyCode::None;
};

/// Runs the bound calls of every key that went down this frame, in the order of `functions`.
class FunctionCaller : public Component {
public:
    std::vector<FunctionPair> functions;

    void Update() override;
};

}  // namespace tw
