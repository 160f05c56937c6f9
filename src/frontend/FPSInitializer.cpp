/*
 * Asks the platform for kTargetFrameRate once, when the component starts.
 */
#include "frontend/FPSInitializer.h"

#include "engine/Platform.h"

namespace tw {

void FPSInitializer::Start() { Platform::SetTargetFrameRate(kTargetFrameRate); }

}  // namespace tw
