#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace tw {

/// The two faces every label uses.
enum class FontFace { Regular, Bold };

/// The game's fonts (DejaVu Sans and DejaVu Sans Bold from the system), opened once per face and size.
///
/// Sizes are in screen pixels. The fonts come from Debian's fonts-dejavu-core; when they are missing,
/// Get() logs an error naming that package once and returns nullptr, and text is simply not drawn.
class Font {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    /// The font of that face and size (clamped to kMinSize..kMaxSize), or nullptr when the font file
    /// is missing.
    static TTF_Font* Get(FontFace face, int size);
    /// Whether the font file of that face can be opened.
    static bool Available(FontFace face = FontFace::Regular);
    /// The file used for a face (the first existing one of the places searched), empty when none exists.
    static std::string Path(FontFace face);
    /// Looks for the font files only in `folder` (empty: the usual places again). Closes cached fonts.
    static void SetSearchFolder(std::string folder);
    /// The error text when a face cannot be found (names the package to install).
    static std::string MissingMessage(FontFace face);
    /// Closes every cached font (and SDL_ttf); the next Get() opens them again.
    static void CloseAll();
};

}  // namespace tw
