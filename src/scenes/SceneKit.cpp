/*
 * Supplies the building blocks scenes are put together from: drawn pictures, places on the screen,
 * and finished elements. The art functions pair a key with a drawing function and hand both to the
 * shared cache, so a key has to tell apart whatever should look different. RootCanvas starts a
 * tree, Element hangs a placed child in it, and Picture, Label and the buttons build on Element.
 * CaptionOf and IconOf later find a button's parts by the child names given here.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <utility>

#include "content/Painter.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "frontend/CanvasMatchAspect.h"
#include "frontend/NoticeBanner.h"
#include "services/SocialSharePic.h"
#include "words/LocalizedText.h"

namespace tw::kit {

ArtCache& Art() { return ArtCache::Shared(); }

// 980 by 170 gives "980x170". Keys carry it because the art is drawn for one exact size.
std::string SizeKey(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

ArtCache::Picture ButtonArt(ButtonColor color, int width, int height) {
    return Art().Get("ui/button/" + std::string(UiArt::Name(color)) + "/" + SizeKey(width, height),
                     [=] { return UiArt::Button(color, width, height); });
}

// Panels are big and most wait hidden on pages not yet opened: drawn on a worker thread, fetched
// when first shown.
std::shared_ptr<const Sprite> PanelArt(int width, int height) {
    // The size is given apart from the drawing, so it is known before the pixels are. The drawing
    // function copies width and height because it may run after this call has returned.
    return Sprite::CreateLater(
        width, height, Art().Later({"ui/panel/" + SizeKey(width, height), [=] { return UiArt::Panel(width, height); }}),
        "Panel");
}

ArtCache::Picture TimeBarArt(TimeBarPart part, int width, int height) {
    // Indexed by the enum's value, so the names must stand in the order of TimeBarPart, and a new
    // part needs a name here as well.
    static constexpr const char* kNames[] = {"frame", "fill", "stripes"};
    return Art().Get(
        "ui/timeBar/" + std::string(kNames[static_cast<int>(part)]) + "/" + SizeKey(width, height), [=] {
            switch (part) {
                case TimeBarPart::frame:
                    return UiArt::TimeBarFrame(width, height);
                case TimeBarPart::fill:
                    return UiArt::TimeBarFill(width, height);
                // Leaves the switch for the return below it, so the drawing function ends in a
                // return on this path too.
                case TimeBarPart::stripes:
                    break;
            }
            return UiArt::TimeBarStripes(width, height);
        });
}

// Radius and colours are not part of the key: two wells of the same size that look different need
// different names.
ArtCache::Picture WellArt(int width, int height, float radius, Color fill, Color edge,
                          const std::string& name) {
    return Art().Get("ui/well/" + name + "/" + SizeKey(width, height), [=] {
        Painter p(width, height);
        const Sdf outer = Sdf::RoundRect({1, 1, width - 2.0f, height - 2.0f}, radius);
        p.Fill(outer, edge);
        // Painted over the edge colour and 2 pixels smaller on each side, which leaves the edge as
        // a ring. In a well 100 wide the outer shape spans 1 to 99 and the fill 3 to 97.
        p.Fill(outer.Grown(-2.0f), fill);
        return p.ToBitmap("Well_" + name);
    });
}

// The key holds the name and size but not the colour, so each colour needs its own name.
ArtCache::Picture PillArt(int width, int height, Color color, const std::string& name) {
    return Art().Get("ui/pill/" + name + "/" + SizeKey(width, height), [=] {
        Painter p(width, height);
        // The radius is half the shape's height, which makes the ends half circles: 980 by 170
        // gives a shape of 979 by 169 with radius 84.5.
        p.Fill(Sdf::RoundRect({0.5f, 0.5f, width - 1.0f, height - 1.0f}, (height - 1.0f) * 0.5f), color);
        return p.ToBitmap("Pill_" + name);
    });
}

// A tile of one colour, meant to be stretched, so the key has no size. The name alone must stand
// for the colour.
ArtCache::Picture SolidArt(Color color, const std::string& name) {
    return Art().Get("ui/solid/" + name, [=] {
        Bitmap b = Bitmap::Make(4, 4, "Solid_" + name);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) b.SetPixel(x, y, color);
        return b;
    });
}

// Adds to the share's lists without clearing them, so several calls add up. Null elements are
// skipped, and images or texts created after the call are not included.
void HideWhileSharing(SocialSharePic& share, std::initializer_list<GameObject*> elements) {
    for (GameObject* element : elements) {
        if (!element) continue;
        for (Image* image : element->GetComponentsInChildren<Image>(true)) share.imagesToDisable.push_back(image);
        for (Text* text : element->GetComponentsInChildren<Text>(true)) share.textsToDisable.push_back(text);
    }
}

void AnnounceShare() { NoticeBanner::ShowLocalized("shareNotice", "Picture saved to Pictures; message copied."); }

std::shared_ptr<const Sprite> SpriteOf(ArtCache::Picture picture, Vector2 pivot, float pixelsPerUnit) {
    return Sprite::Create(std::move(picture), {}, pivot, pixelsPerUnit);
}

// The fields are the lower anchor, the upper anchor, the pivot, the position and the size. Here
// the position is the offset between the parent's middle and the element's own.
Place Centred(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}
// Heights grow upwards, so the distance down from the top is negated: x 40 and y 30 become (40,
// -30). The pivot is the same corner as the anchor, which makes both numbers plain gaps to the
// parent's edges.
Place FromTopLeft(float x, float y, Vector2 size) { return {{0, 1}, {0, 1}, {0, 1}, {x, -y}, size}; }
Place FromTopRight(float x, float y, Vector2 size) { return {{1, 1}, {1, 1}, {1, 1}, {-x, -y}, size}; }
Place AlongTop(float y, Vector2 size) { return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -y}, size}; }
// Not negated, unlike the top places: y 200 puts the element's lower edge 200 above the parent's.
Place AlongBottom(float y, Vector2 size) { return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, size}; }
// The anchors span the parent, so the size is a difference from the parent's. An inset of 24 gives
// -48 both ways, and a parent of 980 by 170 leaves 932 by 122.
Place Filling(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

GameObject& RootCanvas(Scene& scene, std::string name) {
    GameObject& canvas = scene.Create(std::move(name));
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    // Positions and sizes passed to this kit are meant in units of this portrait screen.
    scaler.referenceResolution = {1080.0f, 1920.0f};
    // Keeps a plain pointer to the scaler, which sits on the same object and must not be removed
    // on its own.
    canvas.AddComponent<CanvasMatchAspect>().canvasScaler = &scaler;
    return canvas;
}

GameObject& Element(GameObject& parent, std::string name, const Place& place) {
    GameObject& object = parent.CreateChild(std::move(name));
    RectTransform& rt = RectTransform::Of(object);
    rt.SetAnchors(place.anchorMin, place.anchorMax);
    rt.SetPivot(place.pivot);
    rt.SetSizeDelta(place.size);
    rt.SetAnchoredPosition(place.position);
    return object;
}

Image& Picture(GameObject& parent, std::string name, const Place& place, ArtCache::Picture picture,
               bool keepAspect) {
    return Picture(parent, std::move(name), place, SpriteOf(std::move(picture)), keepAspect);
}

Image& Picture(GameObject& parent, std::string name, const Place& place, std::shared_ptr<const Sprite> sprite,
               bool keepAspect) {
    Image& image = Element(parent, std::move(name), place).AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = keepAspect;
    // Pictures let touches through by default; the button builders switch this on again for their
    // face.
    image.raycastTarget = false;
    return image;
}

Text& Label(GameObject& parent, std::string name, const Place& place, std::string text,
            const TextLook& look) {
    Text& label = Element(parent, std::move(name), place).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = look.size;
    label.fontStyle = look.style;
    label.color = look.color;
    label.alignment = look.alignment;
    // Off so that a caption does not catch the touch meant for the button under it.
    label.raycastTarget = false;
    return label;
}

Text& Localize(Text& label, const std::string& key) {
    // Each call adds another component, so call it once per label. The label is returned so that
    // calls can be nested.
    label.gameObject().AddComponent<LocalizedText>().identificador = key;
    return label;
}

Text& Fitted(Text& label, int smallest, int largest) {
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = smallest;
    label.resizeTextMaxSize = largest;
    return label;
}

// The art is drawn at `place.size`, cut to whole pixels, so the place needs a real size. A
// stretched one such as Filling(24), with a size of -48, does not work here.
Button& CaptionButton(GameObject& parent, std::string name, const Place& place, const ButtonFace& face) {
    const int width = static_cast<int>(place.size.x), height = static_cast<int>(place.size.y);
    Image& image = Picture(parent, std::move(name), place, ButtonArt(face.color, width, height), false);
    image.raycastTarget = true;
    auto& button = image.gameObject().AddComponent<Button>();
    Picture(image.gameObject(), "Icon",
            FromTopLeft(face.iconInset.x, face.iconInset.y, {face.iconSize, face.iconSize}),
            Art().IconGlyph(face.icon));
    // The caption takes the face right of the glyph, down to the lip the art keeps under the face.
    const float left = face.iconInset.x + face.iconSize + 8.0f;
    // For a height of 200 this is 186 - 25 = 161, so the caption runs from 8 to 169. With a width
    // of 600, an icon inset of 30 and an icon size of 100, it starts at 138 and is 442 wide.
    const float captionHeight = 0.93f * height - 25.0f;
    Label(image.gameObject(), "Label", FromTopLeft(left, 8, {width - left - 20.0f, captionHeight}),
          face.caption, {face.captionSize, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    return button;
}

Button& RoundButton(GameObject& parent, std::string name, const Place& place, ButtonColor color, Icon icon) {
    // The shorter side decides, as the art is round: a place of 160 by 200 gets a face drawn at
    // 160, with a glyph of 80 raised by 8.
    const int side = static_cast<int>(std::min(place.size.x, place.size.y));
    ArtCache::Picture face =
        Art().Get("ui/roundButton/" + std::string(UiArt::Name(color)) + "/" + std::to_string(side),
                  [=] { return UiArt::RoundButton(color, side); });
    Image& image = Picture(parent, std::move(name), place, std::move(face));
    image.raycastTarget = true;
    auto& button = image.gameObject().AddComponent<Button>();
    // The round art keeps its lip at the bottom too: the glyph sits a little above the middle.
    Picture(image.gameObject(), "Icon", Centred({0, side * 0.05f}, {side * 0.5f, side * 0.5f}),
            Art().IconGlyph(icon));
    return button;
}

// Only for buttons made by CaptionButton: RoundButton creates no "Label" child, and the result is
// used without a null check.
Text& CaptionOf(Button& button) { return *button.gameObject().FindChild("Label")->GetComponent<Text>(); }

// Works for both kinds of button, since each names its glyph "Icon".
Image& IconOf(Button& button) { return *button.gameObject().FindChild("Icon")->GetComponent<Image>(); }

// A picture 256 pixels wide that should span 2 units gives 128. `units` must not be zero.
float PixelsPerUnitFor(int pixels, float units) { return static_cast<float>(pixels) / units; }

SpriteRenderer& WorldSprite(GameObject& parent, std::string name, ArtCache::Picture picture, Vector2 pivot,
                            float pixelsPerUnit, Vector3 position, int sortingOrder) {
    GameObject& object = parent.CreateChild(std::move(name));
    // Relative to the parent, so the sprite moves along with it.
    object.transform().localPosition = position;
    auto& sr = object.AddComponent<SpriteRenderer>();
    sr.sprite = SpriteOf(std::move(picture), pivot, pixelsPerUnit);
    sr.sortingOrder = sortingOrder;
    return sr;
}

}  // namespace tw::kit
