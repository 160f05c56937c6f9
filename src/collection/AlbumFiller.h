#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace tw {

/// A designer's aid: simulates filling the album pack by pack to tune the pack draw. Pressing S runs
/// `iterations` fillings and logs how many packs and repeats they took.
class AlbumFiller : public Component {
public:
    struct Result {
        int32_t packsOpened = 0;
        int32_t repetidos = 0;
        float charsLimitToFake = 0.0f;
        int32_t fakeprobUsed = 0;
    };

    /// Album size.
    int32_t n = 65;
    /// Stickers held.
    int32_t actual = 1;
    /// Share of the album still missing below which a pack may be forced to bring a new sticker.
    float leftCharsPercentage = 0.25f;
    /// Chance in 100 of that forced new sticker.
    int32_t fakeProbToGetANew = 25;
    int32_t iterations = 100;
    std::map<std::string, bool> chars;
    float prob = 0.0f;
    int32_t repeteated = 0;
    std::vector<Result> results;
    std::vector<std::string> allNames;
    std::vector<std::string> names;
    bool started = false;

    void Start() override;
    void Update() override;

    /// Runs `iterations` fillings and logs their averages.
    void RunSimulation();
    /// Resets the album to one sticker held and fills it.
    void startFilling();
    void fillAlbum();
    /// One simulated pack.
    void openPack();

private:
    int32_t m_packs = 0;
};

}  // namespace tw
