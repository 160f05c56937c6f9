/*
 * Gathers the background, burst and shape jobs of the whole roster and hands them to the cache's
 * workers.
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
            // Characters sharing a collection or shape give equal keys, which DrawAhead queues
            // once.
            jobs.push_back(cache.StickerBackgroundJob(c));
            jobs.push_back(cache.BehindJob(c));
            jobs.push_back(cache.ShapeJob(c.shape));
        }
    }
    cache.DrawAhead(std::move(jobs));
}

}  // namespace tw
