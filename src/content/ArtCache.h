#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/CharacterData.h"
#include "content/PickupArt.h"
#include "content/ThemeArt.h"
#include "content/ThemeData.h"
#include "content/UiArt.h"
#include "engine/Bitmap.h"

namespace tw {

/// The generated pictures by key: each is drawn on its first request and then kept, shared, for
/// the rest of the run. Nothing is drawn before it is asked for.
class ArtCache {
public:
    using Picture = std::shared_ptr<const Bitmap>;

    /// The picture of `key`, drawn by `draw` the first time.
    Picture Get(const std::string& key, const std::function<Bitmap()>& draw);
    bool Contains(const std::string& key) const;
    std::size_t Count() const { return m_pictures.size(); }
    /// Memory held by the pixels of every kept picture.
    std::size_t BytesUsed() const { return m_bytes; }
    void Clear();

    Picture Sticker(const CharacterData& character);
    Picture Frame(const CharacterData& character, int frame);
    Picture StickerBackground(const CharacterData& character);
    Picture Behind(const CharacterData& character);
    Picture ShapePicture(Shape shape);

    Picture Step(const ThemeData& theme, StepSprite sprite);
    Picture Layer(const ThemeData& theme, BackgroundLayer layer);
    Picture Decoration(const ThemeData& theme, DecorationKind kind);

    Picture PickupPicture(Pickup pickup);
    Picture Button(ButtonColor color);
    Picture RoundButton(ButtonColor color);
    Picture Panel();
    Picture IconGlyph(Icon icon);
    Picture TimeBarFrame();
    Picture TimeBarFill();
    Picture TimeBarStripes();
    Picture Banner();

    /// The cache the game draws from.
    static ArtCache& Shared();

private:
    std::map<std::string, Picture, std::less<>> m_pictures;
    std::size_t m_bytes = 0;
};

}  // namespace tw
