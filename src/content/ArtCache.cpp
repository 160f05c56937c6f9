#include "content/ArtCache.h"

#include "content/CharacterArt.h"
#include "content/GameData.h"
#include "engine/Assert.h"

namespace tw {

ArtCache::Picture ArtCache::Get(const std::string& key, const std::function<Bitmap()>& draw) {
    if (auto it = m_pictures.find(key); it != m_pictures.end()) return it->second;
    auto picture = std::make_shared<const Bitmap>(draw());
    TW_ASSERT(picture->width > 0 && picture->height > 0, "an art generator drew an empty picture");
    m_bytes += picture->pixels.size();
    m_pictures.emplace(key, picture);
    return picture;
}

bool ArtCache::Contains(const std::string& key) const { return m_pictures.find(key) != m_pictures.end(); }

void ArtCache::Clear() {
    m_pictures.clear();
    m_bytes = 0;
}

ArtCache::Picture ArtCache::Sticker(const CharacterData& c) {
    return Get("sticker/" + c.codeName, [&] { return CharacterArt::Sticker(c); });
}

ArtCache::Picture ArtCache::Frame(const CharacterData& c, int frame) {
    return Get("frame/" + CharacterArt::FrameName(c, frame), [&] { return CharacterArt::Frame(c, frame); });
}

// Backgrounds and bursts belong to a collection, so all its stickers share one picture.
ArtCache::Picture ArtCache::StickerBackground(const CharacterData& c) {
    return Get("stickerBackground/" + std::string(GameData::CollectionName(c.collection)),
               [&] { return CharacterArt::StickerBackground(c.collection); });
}

ArtCache::Picture ArtCache::Behind(const CharacterData& c) {
    return Get("behind/" + std::string(GameData::CollectionName(c.collection)),
               [&] { return CharacterArt::Behind(c.collection); });
}

ArtCache::Picture ArtCache::ShapePicture(Shape shape) {
    return Get("shape/" + std::string(GameData::ShapeName(shape)),
               [&] { return CharacterArt::ShapePicture(shape); });
}

ArtCache::Picture ArtCache::Step(const ThemeData& theme, StepSprite sprite) {
    return Get("theme/" + theme.LevelName + "/" + std::string(ThemeArt::Name(sprite)),
               [&] { return ThemeArt::Step(theme, sprite); });
}

ArtCache::Picture ArtCache::Layer(const ThemeData& theme, BackgroundLayer layer) {
    return Get("theme/" + theme.LevelName + "/" + std::string(ThemeArt::Name(layer)),
               [&] { return ThemeArt::Layer(theme, layer); });
}

ArtCache::Picture ArtCache::Decoration(const ThemeData& theme, DecorationKind kind) {
    return Get("theme/" + theme.LevelName + "/decoration/" + std::string(ThemeArt::Name(kind)),
               [&] { return ThemeArt::Decoration(theme, kind); });
}

ArtCache::Picture ArtCache::PickupPicture(Pickup pickup) {
    return Get("pickup/" + std::string(PickupArt::Name(pickup)), [&] { return PickupArt::Draw(pickup); });
}

ArtCache::Picture ArtCache::Button(ButtonColor color) {
    return Get("ui/button/" + std::string(UiArt::Name(color)), [&] { return UiArt::Button(color); });
}

ArtCache::Picture ArtCache::RoundButton(ButtonColor color) {
    return Get("ui/roundButton/" + std::string(UiArt::Name(color)),
               [&] { return UiArt::RoundButton(color); });
}

ArtCache::Picture ArtCache::Panel() {
    return Get("ui/panel", [] { return UiArt::Panel(); });
}

ArtCache::Picture ArtCache::IconGlyph(Icon icon) {
    return Get("ui/icon/" + std::string(UiArt::Name(icon)), [&] { return UiArt::IconGlyph(icon); });
}

ArtCache::Picture ArtCache::TimeBarFrame() {
    return Get("ui/timeBarFrame", [] { return UiArt::TimeBarFrame(); });
}
ArtCache::Picture ArtCache::TimeBarFill() {
    return Get("ui/timeBarFill", [] { return UiArt::TimeBarFill(); });
}
ArtCache::Picture ArtCache::TimeBarStripes() {
    return Get("ui/timeBarStripes", [] { return UiArt::TimeBarStripes(); });
}
ArtCache::Picture ArtCache::Banner() {
    return Get("ui/banner", [] { return UiArt::Banner(); });
}

ArtCache& ArtCache::Shared() {
    static ArtCache cache;
    return cache;
}

}  // namespace tw
