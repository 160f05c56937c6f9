#pragma once
#include "engine/Prefs.h"
#include "frontend/ReduceMotion.h"

namespace tw::test {

/// Turns "Reduce motion" on (in memory only) for its lifetime and back to the default after, so the choice never leaks
/// into the next test through the in-memory preferences. Header-only: the engine-level support library
/// does not depend on the front end.
class ReducedMotion {
public:
    ReducedMotion() { Prefs::SetInt(ReduceMotion::kPrefKey, 1); }
    ~ReducedMotion() { Prefs::DeleteKey(ReduceMotion::kPrefKey); }
    ReducedMotion(const ReducedMotion&) = delete;
    ReducedMotion& operator=(const ReducedMotion&) = delete;
};

}  // namespace tw::test
