#pragma once

namespace tw {

/// Registers the builder of every scene of the game under its name ("Loading", ...).
void RegisterScenes();

}  // namespace tw
