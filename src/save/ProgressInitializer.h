#pragma once
#include "engine/Component.h"

namespace tw {

/// A scene component of the loading scene that carries no behaviour: the progress is loaded by the
/// games-service sign-in, not by this component's creation.
class ProgressInitializer : public Component {};

}  // namespace tw
