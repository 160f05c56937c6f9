#pragma once
#include <string_view>

#include "engine/Bitmap.h"
#include "engine/Color.h"

namespace tw {

enum class ButtonColor { blue, green, orange, pink, purple, grey };
enum class Icon {
    pause,
    play,
    home,
    album,
    share,
    settings,
    soundOn,
    soundOff,
    musicOn,
    musicOff,
    arrowLeft,
    arrowRight,
    close,
    star,
    lock
};

/// Draws the interface pieces: buttons (rounded, with a soft shadow and a highlight), panels,
/// the icon glyphs that sit on buttons, the time bar and the banner of the match.
///
/// Panels and buttons keep their corners within kCornerSize pixels, so a renderer may stretch
/// their middles (nine-slice) without bending the corners.
class UiArt {
public:
    static constexpr int kCornerSize = 48;
    static constexpr int kIconSize = 96;

    static Bitmap Button(ButtonColor color, int width = 320, int height = 128);
    static Bitmap RoundButton(ButtonColor color, int size = 144);
    static Bitmap Panel(int width = 384, int height = 384);
    /// A white glyph with a soft shadow, to be tinted by the image colour or drawn as is.
    static Bitmap IconGlyph(Icon icon, int size = kIconSize, Color color = Color::white());

    /// The time bar: its frame, the fill shown through a horizontal fill amount, and a strip of
    /// diagonal stripes that repeats every `TimeBarStripePeriod` pixels (scrolled over the fill).
    static Bitmap TimeBarFrame(int width = 512, int height = 64);
    static Bitmap TimeBarFill(int width = 512, int height = 64);
    static Bitmap TimeBarStripes(int width = 512, int height = 64);
    static constexpr int kTimeBarStripePeriod = 32;

    /// A ribbon for the milestone and new-record texts.
    static Bitmap Banner(int width = 512, int height = 128);

    static Color Tone(ButtonColor color);
    static std::string_view Name(Icon icon);
    static std::string_view Name(ButtonColor color);
};

}  // namespace tw
