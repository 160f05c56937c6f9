#pragma once

namespace tw {

struct CommandLine;

/// Boots the engine, opens the first scene and runs frames until the player quits or the frame count
/// of the command line is reached. Returns the process exit code.
int RunGame(const CommandLine& options);

}  // namespace tw
