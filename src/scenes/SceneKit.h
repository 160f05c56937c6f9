#pragma once
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "content/ArtCache.h"
#include "content/UiArt.h"
#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace tw {

class Button;
class GameObject;
class Image;
class Scene;
class SpriteRenderer;
class SocialSharePic;

/// The building blocks the scene builders share: generated interface pictures drawn at the size they
/// are shown, placements of interface elements, labels, pictures and buttons, and world sprites.
namespace kit {

// ---------------------------------------------------------------------------------------------------
// Pictures. Interface pieces are drawn at the size they are shown, so no corner is stretched.

ArtCache& Art();

std::string SizeKey(int width, int height);

ArtCache::Picture ButtonArt(ButtonColor color, int width, int height);
std::shared_ptr<const Sprite> PanelArt(int width, int height);

enum class TimeBarPart { frame, fill, stripes };
ArtCache::Picture TimeBarArt(TimeBarPart part, int width, int height);

/// A rounded, flat well with a thin edge.
ArtCache::Picture WellArt(int width, int height, float radius, Color fill, Color edge,
                          const std::string& name);
/// A plain pill.
ArtCache::Picture PillArt(int width, int height, Color color, const std::string& name);
/// One colour (stretched over whatever it fills).
ArtCache::Picture SolidArt(Color color, const std::string& name);

std::shared_ptr<const Sprite> SpriteOf(ArtCache::Picture picture, Vector2 pivot = {0.5f, 0.5f},
                                       float pixelsPerUnit = 100.0f);

/// Tells the player, in a short notice, where a shared picture and its message went.
void AnnounceShare();
/// Lists every picture and label of `elements` (their glyphs and captions too) among what `share`
/// hides for the moment of its capture, so the picture is the screen without the buttons.
void HideWhileSharing(SocialSharePic& share, std::initializer_list<GameObject*> elements);

// ---------------------------------------------------------------------------------------------------
// Interface elements.

/// Where an element sits in its parent: anchors, pivot, the pivot's offset from the anchors, a size.
struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100.0f, 100.0f};
};

Place Centred(Vector2 position, Vector2 size);
/// Top-left corner `x` right of and `y` down from the parent's top-left corner, as a layout reads.
Place FromTopLeft(float x, float y, Vector2 size);
/// Top-right corner `x` left of and `y` down from the parent's top-right corner.
Place FromTopRight(float x, float y, Vector2 size);
Place AlongTop(float y, Vector2 size);
Place AlongBottom(float y, Vector2 size);
Place Filling(float inset = 0.0f);

/// A root canvas in reference units of a 1080 x 1920 portrait screen, scaled with the width on screens
/// narrower than 9:16 and with the height on the others, so that nothing leaves a narrow screen.
GameObject& RootCanvas(Scene& scene, std::string name);

/// A child element with a RectTransform placed by `place`.
GameObject& Element(GameObject& parent, std::string name, const Place& place);

/// A picture that lets touches through.
Image& Picture(GameObject& parent, std::string name, const Place& place, ArtCache::Picture picture,
               bool keepAspect = true);
Image& Picture(GameObject& parent, std::string name, const Place& place, std::shared_ptr<const Sprite> sprite,
               bool keepAspect = true);

struct TextLook {
    int size = 28;
    FontStyle style = FontStyle::Normal;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleLeft;
};

/// A label that lets touches through.
Text& Label(GameObject& parent, std::string name, const Place& place, std::string text, const TextLook& look);

/// Gives `label` the text of `key` in the current language when its scene starts, and again at every
/// change of language; without that text (or until the language files answer) it keeps the one the
/// scene gave it.
Text& Localize(Text& label, const std::string& key);

/// Shrinks `label` to fit its box, from `largest` down to `smallest`: translations run longer.
Text& Fitted(Text& label, int smallest, int largest);

/// What sits on a button's face: a glyph at its left and a caption filling the rest.
struct ButtonFace {
    ButtonColor color = ButtonColor::green;
    Icon icon = Icon::play;
    std::string caption;
    int captionSize = 38;
    /// The glyph's side and its inset from the face's top-left corner; the art keeps a lip under the
    /// face, so glyph and caption sit above it.
    float iconSize = 56.0f;
    Vector2 iconInset{28.0f, 14.0f};
};

/// A pressable button drawn at its shown size, with its glyph and caption.
Button& CaptionButton(GameObject& parent, std::string name, const Place& place, const ButtonFace& face);

/// A round pressable button with one glyph in its middle; `size` is its side.
Button& RoundButton(GameObject& parent, std::string name, const Place& place, ButtonColor color, Icon icon);

/// The caption of a CaptionButton, and the glyph of a CaptionButton or RoundButton.
Text& CaptionOf(Button& button);
Image& IconOf(Button& button);

// ---------------------------------------------------------------------------------------------------
// Motion: the easing curves the interface moves share, each over t in [0, 1] (clamped).

inline float EaseOut(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}
inline float EaseIn(float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return c * c * c;
}
/// Overshoots a little before settling: a sticker slapped onto the wall, a panel popping in.
inline float EaseOutBack(float t) {
    const float c = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    constexpr float kBack = 1.7f;
    return 1.0f + c * c * ((kBack + 1.0f) * c + kBack);
}

// ---------------------------------------------------------------------------------------------------
// The world.

/// Pixels per unit that show `pixels` of a picture as `units` of the world.
float PixelsPerUnitFor(int pixels, float units);

/// A child showing `picture` at a local position.
SpriteRenderer& WorldSprite(GameObject& parent, std::string name, ArtCache::Picture picture, Vector2 pivot,
                            float pixelsPerUnit, Vector3 position, int sortingOrder);

}  // namespace kit
}  // namespace tw
