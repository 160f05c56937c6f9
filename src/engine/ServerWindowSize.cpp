/*
 * Asks the X server for a window's current size, using SDL only to get the native display and
 * window.
 */
#include "engine/ServerWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace tw {

std::optional<std::pair<int, int>> ServerWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version, so it must be filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    return std::pair{attributes.width, attributes.height};
}

}  // namespace tw
