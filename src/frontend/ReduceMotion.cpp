#include "frontend/ReduceMotion.h"

#include "engine/Prefs.h"

namespace tw::ReduceMotion {

// A hand-edited value other than 1 reads as the default, off.
bool On() { return Prefs::GetInt(kPrefKey) == 1; }

void Set(bool on) {
    Prefs::SetInt(kPrefKey, on ? 1 : 0);
    Prefs::Flush();
}

}  // namespace tw::ReduceMotion
