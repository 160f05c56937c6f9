/*
 * Plays out whole album fillings in memory and logs their averages. RunSimulation calls
 * startFilling once per iteration, which resets the counters, lets openPack draw until the album
 * is full and adds one Result; the averages are then taken over results.
 */
#include "collection/AlbumFiller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace tw {

void AlbumFiller::Start() {
    allNames.clear();
    // Runs to n - 1 because one sticker is already held: an album of 65 leaves 64 names to find.
    for (int32_t i = 1; i < n; ++i) allNames.push_back(std::to_string(i));
}

void AlbumFiller::Update() {
    if (Input::GetKeyDown(KeyCode::S)) RunSimulation();
}

void AlbumFiller::RunSimulation() {
    if (allNames.empty()) Start();
    started = true;
    results.clear();
    for (int32_t i = 0; i < iterations; ++i) startFilling();
    double packs = 0.0, repeats = 0.0;
    for (const Result& r : results) {
        packs += r.packsOpened;
        repeats += r.repetidos;
    }
    // At least 1, so that zero iterations log averages of 0 instead of dividing by zero.
    const double count = std::max<double>(1.0, static_cast<double>(results.size()));
    char line[200];
    std::snprintf(line, sizeof line,
                  "AlbumFiller: %d fillings of %d stickers: %.1f packs and %.1f repeats on average "
                  "(forced new below %.0f%% left, %d in 100)",
                  static_cast<int>(results.size()), static_cast<int>(n), packs / count, repeats / count,
                  leftCharsPercentage * 100.0f, static_cast<int>(fakeProbToGetANew));
    Log::Info(line);
    started = false;
}

void AlbumFiller::startFilling() {
    // The first sticker is held from the start, as a new player's is.
    chars.clear();
    names = allNames;
    actual = 1;
    repeteated = 0;
    m_packs = 0;
    fillAlbum();
    results.push_back({m_packs, repeteated, leftCharsPercentage, fakeProbToGetANew});
}

void AlbumFiller::fillAlbum() {
    while (actual < n && !allNames.empty()) openPack();
}

void AlbumFiller::openPack() {
    ++m_packs;
    // The draw of the shop: uniform over the album, with a chance of a sure new sticker once only a
    // small share of the album is missing.
    const float missing = static_cast<float>(names.size()) / static_cast<float>(allNames.size());
    prob = missing;
    std::string drawn;
    // With 64 names and a limit of 0.25, the forced draw becomes possible at 16 missing, as 16 /
    // 64 equals the limit. If the chance fails, the ordinary draw may still bring a new sticker.
    if (!names.empty() && missing <= leftCharsPercentage && Random::Range(0, 100) < fakeProbToGetANew)
        drawn = names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))];
    else
        drawn = allNames[static_cast<std::size_t>(Random::Range(0, static_cast<int>(allNames.size())))];
    if (chars[drawn]) {
        ++repeteated;
        return;
    }
    chars[drawn] = true;
    // names holds just the stickers not yet marked in chars, so a new one is sure to be found
    // here.
    names.erase(std::find(names.begin(), names.end(), drawn));
    ++actual;
}

}  // namespace tw
