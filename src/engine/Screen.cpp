/*
 * Holds the simulated screen size in two file-level integers, which start at the defaults and
 * change together in SetSize.
 */
#include "engine/Screen.h"

#include "engine/Assert.h"

namespace tw {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
    TW_ASSERT(width > 0 && height > 0, "Screen::SetSize needs a size of at least 1x1 pixels");
    g_width = width;
    g_height = height;
}

}  // namespace tw
