#pragma once
#include <string>

namespace tw {

/// A small window of its own that shows a notice before the game has a window of its own (a second copy
/// refused, a data folder refused), with one OK button. Drawn with the game's font, so it shows
/// wherever the game can open a window, whatever dialog tools the desktop has.
namespace NoticeWindow {

/// Shows `text` with a button reading `ok` until the player presses it (or Enter, Escape, Space, or
/// closes the window). Falls back on SDL's message box when the window cannot be drawn. False when
/// neither could be shown (no display).
bool Show(const std::string& text, const std::string& ok);

}  // namespace NoticeWindow
}  // namespace tw
