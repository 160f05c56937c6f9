#include "frontend/FunctionCaller.h"

namespace tw {

void FunctionCaller::Update() {
    // A copy: a bound call may rebind the keys.
    const std::vector<FunctionPair> pairs = functions;
    for (const FunctionPair& pair : pairs) {
        if (!Input::GetKeyDown(pair.keycode)) continue;
        for (const auto& call : pair.function)
            if (call) call();
    }
}

}  // namespace tw
