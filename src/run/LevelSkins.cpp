#include "run/LevelSkins.h"

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/GameData.h"

#include <map>
#include <mutex>

namespace tw {
namespace {

using SpritePtr = LevelSkin::SpritePtr;

/// What draws each theme's pictures, by LevelName, so that the theme chosen for a screen can be drawn
/// ahead of its first frame.
std::mutex g_jobsMutex;
std::map<std::string, std::vector<ArtCache::Job>> g_themeJobs;

/// A theme's picture is drawn only once the theme is chosen and shown, and lives as long as the
/// sprites that show it.
SpritePtr LateSprite(ArtCache::Job job, int width, int height, Vector2 pivot, float pixelsPerUnit,
                     std::string name, std::vector<ArtCache::Job>& jobs) {
    job.loose = true;
    jobs.push_back(job);
    return Sprite::CreateLater(width, height, [job = std::move(job)] { return ArtCache::Shared().Get(job); },
                               std::move(name), pivot, pixelsPerUnit);
}

std::string SpriteName(const ThemeData& theme, std::string_view part) {
    return theme.LevelName + "_" + std::string(part);
}

// Pivot on the walking surface, centred: a step's position is where the player stands.
SpritePtr FloorSprite(const ThemeData& theme, StepSprite which, std::vector<ArtCache::Job>& jobs) {
    const Vector2 pivot{0.5f, 1.0f - static_cast<float>(ThemeArt::kStepSurfaceY) / ThemeArt::kStepHeight};
    return LateSprite(ArtCache::Shared().StepJob(theme, which), ThemeArt::kStepWidth, ThemeArt::kStepHeight, pivot,
                      kStepPixelsPerUnit, SpriteName(theme, ThemeArt::Name(which)), jobs);
}

// Pivot at the lowest solid row, centred: the obstacle's position is the clearance under it.
SpritePtr ObstacleSprite(const ThemeData& theme, std::vector<ArtCache::Job>& jobs) {
    const Vector2 pivot{0.5f,
                        1.0f - static_cast<float>(ThemeArt::kObstacleBottomY) / ThemeArt::kObstacleHeight};
    return LateSprite(ArtCache::Shared().StepJob(theme, StepSprite::UpObstacle), ThemeArt::kObstacleWidth,
                      ThemeArt::kObstacleHeight, pivot, kStepPixelsPerUnit,
                      SpriteName(theme, ThemeArt::Name(StepSprite::UpObstacle)), jobs);
}

// The static background is centred on the view; the parallax layers stand on their bottom edge.
std::vector<SpritePtr> LayerSprites(const ThemeData& theme, BackgroundLayer layer, std::vector<ArtCache::Job>& jobs) {
    const Vector2 pivot = layer == BackgroundLayer::StaticBackground ? Vector2{0.5f, 0.5f} : Vector2{0.5f, 0.0f};
    return {LateSprite(ArtCache::Shared().LayerJob(theme, layer), ThemeArt::LayerWidth(layer),
                       ThemeArt::LayerHeight(layer), pivot, kLayerPixelsPerUnit,
                       SpriteName(theme, ThemeArt::Name(layer)), jobs)};
}

LevelSkin MakeSkin(const ThemeData& theme) {
    std::vector<ArtCache::Job> jobs;
    LevelSkin skin;
    skin.LevelName = theme.LevelName;
    skin.StaticBackground = LayerSprites(theme, BackgroundLayer::StaticBackground, jobs);
    skin.Background3 = LayerSprites(theme, BackgroundLayer::Background3, jobs);
    skin.Background2 = LayerSprites(theme, BackgroundLayer::Background2, jobs);
    skin.Background1 = LayerSprites(theme, BackgroundLayer::Background1, jobs);
    skin.StepStep = FloorSprite(theme, StepSprite::StepStep, jobs);
    skin.StepFall = FloorSprite(theme, StepSprite::StepFall, jobs);
    skin.FallStep = FloorSprite(theme, StepSprite::FallStep, jobs);
    skin.FallFall = FloorSprite(theme, StepSprite::FallFall, jobs);
    skin.Plain = FloorSprite(theme, StepSprite::Plain, jobs);
    skin.UpObstacle = ObstacleSprite(theme, jobs);
    for (const DecorationData& d : theme.backgroundObjects) {
        // Centred: decorations turn about their middle.
        BackgroundObject bo;
        bo.sprite = LateSprite(ArtCache::Shared().DecorationJob(theme, d.kind), ThemeArt::kDecorationSize,
                               ThemeArt::kDecorationSize, {0.5f, 0.5f}, kDecorationPixelsPerUnit,
                               SpriteName(theme, ThemeArt::Name(d.kind)), jobs);
        bo.minRotRange = d.minRotRange;
        bo.maxRotRange = d.maxRotRange;
        bo.stepSize = d.stepSize;
        skin.backgroundObjects.push_back(std::move(bo));
    }
    std::lock_guard lock(g_jobsMutex);
    g_themeJobs[theme.LevelName] = std::move(jobs);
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

void DrawLevelSkinArtAhead(const LevelSkin& skin) {
    std::vector<ArtCache::Job> jobs;
    {
        std::lock_guard lock(g_jobsMutex);
        auto it = g_themeJobs.find(skin.LevelName);
        if (it == g_themeJobs.end()) return;
        jobs = it->second;
    }
    ArtCache::Shared().DrawAhead(std::move(jobs));
}

std::vector<LevelSkin> LoadLevelSkins(std::string* error) {
    return LoadLevelSkins(AssetPath("data/level_themes.json"), error);
}

}  // namespace tw
