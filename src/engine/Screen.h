#pragma once

namespace tw {

/// The simulated phone screen: its size in pixels, whatever the window's size (the window letter-boxes it).
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    /// Width over height.
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    /// Set by the renderer (or a test) before the first frame.
    static void SetSize(int width, int height);
};

}  // namespace tw
