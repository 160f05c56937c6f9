#pragma once

namespace tw {

/// A data folder that cannot be made (under a read-only mount, in a pseudo file system, past a file)
/// would let the player play a whole session that is never saved. Before the game starts: 0 when the
/// folder is there; otherwise the player has been told why (stderr, and a message box unless
/// `headless`) and the exit code is returned.
int RefuseUnmadeDataFolder(bool headless);

}  // namespace tw
