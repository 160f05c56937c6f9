/*
 * Builds the match's themes from the theme data file. Each record read becomes one LevelSkin,
 * whose sprites wrap images from the shared art cache and get a pivot suited to how the game
 * places them. Loading either yields the skins of the whole list or, when reading fails, an empty
 * vector and an error text.
 */
#include "run/LevelSkins.h"

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/GameData.h"

namespace tw {
namespace {

using SpritePtr = LevelSkin::SpritePtr;

std::string SpriteName(const ThemeData& theme, std::string_view part) {
    return theme.LevelName + "_" + std::string(part);
}

// Pivot on the walking surface, centred: a step's position is where the player stands.
SpritePtr FloorSprite(const ThemeData& theme, StepSprite which) {
    // Art rows count from the top but pivots from the bottom, hence the subtraction: a surface a
    // quarter of the way down gives 0.75. The cast keeps the division from being done in integers.
    const Vector2 pivot{0.5f, 1.0f - static_cast<float>(ThemeArt::kStepSurfaceY) / ThemeArt::kStepHeight};
    return Sprite::Create(ArtCache::Shared().Step(theme, which), {}, pivot, kStepPixelsPerUnit,
                          SpriteName(theme, ThemeArt::Name(which)));
}

// Pivot at the lowest solid row, centred: the obstacle's position is the clearance under it.
SpritePtr ObstacleSprite(const ThemeData& theme) {
    // Same flip from top-based rows to a bottom-based pivot as in FloorSprite, here for the
    // obstacle's lower edge.
    const Vector2 pivot{0.5f,
                        1.0f - static_cast<float>(ThemeArt::kObstacleBottomY) / ThemeArt::kObstacleHeight};
    return Sprite::Create(ArtCache::Shared().Step(theme, StepSprite::UpObstacle), {}, pivot, kStepPixelsPerUnit,
                          SpriteName(theme, ThemeArt::Name(StepSprite::UpObstacle)));
}

// The static background is centred on the view; the parallax layers stand on their bottom edge.
std::vector<SpritePtr> LayerSprites(const ThemeData& theme, BackgroundLayer layer) {
    const Vector2 pivot = layer == BackgroundLayer::StaticBackground ? Vector2{0.5f, 0.5f} : Vector2{0.5f, 0.0f};
    // One sprite per layer, so when ApplyLevelBackgrounds dresses a group with several displays,
    // only the first stays on.
    return {Sprite::Create(ArtCache::Shared().Layer(theme, layer), {}, pivot, kLayerPixelsPerUnit,
                           SpriteName(theme, ThemeArt::Name(layer)))};
}

LevelSkin MakeSkin(const ThemeData& theme) {
    LevelSkin skin;
    skin.LevelName = theme.LevelName;
    skin.StaticBackground = LayerSprites(theme, BackgroundLayer::StaticBackground);
    skin.Background3 = LayerSprites(theme, BackgroundLayer::Background3);
    skin.Background2 = LayerSprites(theme, BackgroundLayer::Background2);
    skin.Background1 = LayerSprites(theme, BackgroundLayer::Background1);
    skin.StepStep = FloorSprite(theme, StepSprite::StepStep);
    skin.StepFall = FloorSprite(theme, StepSprite::StepFall);
    skin.FallStep = FloorSprite(theme, StepSprite::FallStep);
    skin.FallFall = FloorSprite(theme, StepSprite::FallFall);
    skin.Plain = FloorSprite(theme, StepSprite::Plain);
    skin.UpObstacle = ObstacleSprite(theme);
    for (const DecorationData& d : theme.backgroundObjects) {
        // Centred: decorations turn about their middle.
        BackgroundObject bo;
        bo.sprite = Sprite::Create(ArtCache::Shared().Decoration(theme, d.kind), {}, {0.5f, 0.5f},
                                   kDecorationPixelsPerUnit, SpriteName(theme, ThemeArt::Name(d.kind)));
        bo.minRotRange = d.minRotRange;
        bo.maxRotRange = d.maxRotRange;
        bo.stepSize = d.stepSize;
        skin.backgroundObjects.push_back(std::move(bo));
    }
    return skin;
}

}  // namespace

std::vector<LevelSkin> LoadLevelSkins(const std::string& path, std::string* error) {
    const DataResult<std::vector<ThemeData>> data = GameData::LoadThemes(path);
    if (!data) {
        // An empty result can't be drawn from, since DrawLevelSkin asserts on it, so callers need
        // to check before drawing.
        if (error) *error = data.error;  // already logged by the reader
        return {};
    }
    std::vector<LevelSkin> skins;
    skins.reserve(data.value->size());
    for (const ThemeData& theme : *data.value) skins.push_back(MakeSkin(theme));
    // Cleared on success so that text left from an earlier failed load isn't mistaken for a new
    // error.
    if (error) error->clear();
    return skins;
}

std::vector<LevelSkin> LoadLevelSkins(std::string* error) {
    return LoadLevelSkins(AssetPath("data/level_themes.json"), error);
}

}  // namespace tw
