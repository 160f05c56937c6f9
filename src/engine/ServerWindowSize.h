#pragma once
#include <optional>
#include <utility>

struct SDL_Window;

namespace tw {

/// The window's size as the X server has it; none off X. SDL reports the size it asked for, which a
/// desktop without a window manager never grants. (Apart so that Xlib's names stay out of the rest.)
std::optional<std::pair<int, int>> ServerWindowSize(SDL_Window* window);

}  // namespace tw
