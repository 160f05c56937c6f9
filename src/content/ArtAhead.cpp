/*
 * Builds one list of drawing jobs from the character and theme data and hands it to the cache in a
 * single call, characters first, so the workers take the jobs up in that order.
 */
#include "content/ArtAhead.h"

#include <vector>

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/GameData.h"

namespace tw {

void DrawLaunchArtAhead(ArtCache& cache) {
    std::vector<ArtCache::Job> jobs;
    if (const auto roster = GameData::LoadCharacters(AssetPath("data/characters.json"))) {
        for (const CharacterData& c : roster.value->characters) {
            jobs.push_back(cache.StickerJob(c));
            // Characters of one collection give the same key here, as do equal shapes below;
            // DrawAhead queues a key once and drops the repeats.
            jobs.push_back(cache.StickerBackgroundJob(c));
            jobs.push_back(cache.BehindJob(c));
            jobs.push_back(cache.ShapeJob(c.shape));
        }
    }
    if (const auto themes = GameData::LoadThemes(AssetPath("data/level_themes.json"))) {
        for (const ThemeData& theme : *themes.value) {
            for (StepSprite sprite : {StepSprite::StepStep, StepSprite::StepFall, StepSprite::FallStep,
                                      StepSprite::FallFall, StepSprite::Plain, StepSprite::UpObstacle})
                jobs.push_back(cache.StepJob(theme, sprite));
            for (BackgroundLayer layer : {BackgroundLayer::StaticBackground, BackgroundLayer::Background3,
                                          BackgroundLayer::Background2, BackgroundLayer::Background1})
                jobs.push_back(cache.LayerJob(theme, layer));
            for (const DecorationData& decoration : theme.backgroundObjects)
                jobs.push_back(cache.DecorationJob(theme, decoration.kind));
        }
    }
    // The jobs hold copies of the data, so they outlive the roster and themes loaded above.
    cache.DrawAhead(std::move(jobs));
}

}  // namespace tw
