#pragma once
#include <string>

#include "content/CharacterData.h"
#include "engine/Bitmap.h"

namespace tw {

/// Draws every picture of a character: its sticker, the sticker's background and "behind" burst,
/// the shape symbol of the album pop-up and the seven in-game frames.
///
/// Frame keys: "_0" standing, "_1" standing with a breath and a blink (idle pair); "_2" a stride,
/// leaning in with one foot up (start of a walk or jump); "_3" in the air, stretched with arms up and
/// feet tucked (the arc of a move); "_4" crouched flat (landed under an obstacle); "_5" a crouched
/// stride (moving from or into a crouch step); "_6" the death pose, tumbling with crossed eyes.
class CharacterArt {
public:
    static constexpr int kStickerSize = 256;
    static constexpr int kFrameSize = 128;
    static constexpr int kFrameCount = 7;
    static constexpr int kDeathFrame = 6;
    /// Row of the frame the feet rest on in the standing frames: the sprite's pivot belongs there.
    static constexpr int kFrameFootY = 120;
    /// Width in frame pixels of the light rim around a frame's figure, outside its dark outline.
    static constexpr float kFrameRim = 3.0f;
    static constexpr int kShapeSize = 128;

    /// The sticker: the character as a die-cut sticker with a white border and a soft shadow.
    static Bitmap Sticker(const CharacterData& character);
    /// The in-game frame `frame` (0..6), named codeName + "_" + frame.
    static Bitmap Frame(const CharacterData& character, int frame);
    /// The album slot card of a collection; a locked slot shows it alone, so it carries an empty
    /// sticker place.
    static Bitmap StickerBackground(Collection collection);
    /// The burst of light behind a sticker that comes out of a pack.
    static Bitmap Behind(Collection collection);
    /// The symbol of a shape for the album pop-up.
    static Bitmap ShapePicture(Shape shape);

    static std::string FrameName(const CharacterData& character, int frame);
};

}  // namespace tw
