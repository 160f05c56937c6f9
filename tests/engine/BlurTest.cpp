/*
 * Checks the box blur on small bitmaps whose results can be worked out by hand, then the cache in
 * front of it. Blur::Apply returns a new bitmap, while Blur::Cached keeps results by bitmap id,
 * region and radius. The cache and its made counter are shared by the tests, so those that count
 * clear the cache and compare made with a value read beforehand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Blur.h"

namespace tw::test {
namespace {

Bitmap Filled(int width, int height, Color color) {
    Bitmap b = Bitmap::Make(width, height, "filled");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, color);
    return b;
}

// At gives the four channel bytes of a pixel, red first and alpha last.
std::uint8_t Red(const Bitmap& b, int x, int y) { return b.At(x, y)[0]; }
std::uint8_t Alpha(const Bitmap& b, int x, int y) { return b.At(x, y)[3]; }

TEST(Blur, SpreadsAPixelEvenlyOverItsBox) {
    Bitmap dot = Filled(7, 7, Color::black());
    dot.SetPixel(3, 3, Color::white());

    const Bitmap blurred = Blur::Apply(dot, 1);

    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool inBox = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            // Radius 1 is a box of 3 by 3, so the white dot adds 255 / 9 = 28 to each of nine
            // pixels; the tolerance of 1 allows for rounding.
            EXPECT_NEAR(Red(blurred, x, y), inBox ? 255 / 9 : 0, 1);
            EXPECT_EQ(Alpha(blurred, x, y), 255);
        }
    }
    EXPECT_NE(blurred.id, dot.id);
}

TEST(Blur, KeepsUniformAreasAndEdgesUnchanged) {
    const Bitmap flat = Filled(5, 4, Color::Hex(0x648CB4));
    const Bitmap blurred = Blur::Apply(flat, 3);  // a box wider than the picture: edges clamp
    EXPECT_EQ(blurred.pixels, flat.pixels);
    EXPECT_EQ(Blur::Apply(flat, 0).pixels, flat.pixels);
}

TEST(Blur, TransparentNeighboursThinTheAlphaButNotTheColour) {
    Bitmap line = Filled(5, 1, Color::clear());
    line.SetPixel(2, 0, Color{1, 0, 0, 1});

    const Bitmap blurred = Blur::Apply(line, 1);

    EXPECT_EQ(Red(blurred, 1, 0), 255);  // still fully red, not darkened towards black
    // The box around x 1 covers x 0 to 2, with alphas 0, 0 and 255, which average 85. Around x 0
    // it meets only clear pixels.
    EXPECT_NEAR(Alpha(blurred, 1, 0), 85, 1);
    EXPECT_EQ(Alpha(blurred, 0, 0), 0);
}

TEST(Blur, CachesEachBitmapRegionAndRadiusOnce) {
    Blur::ClearCache();
    Bitmap atlas = Filled(8, 4, Color::white());
    atlas.SetPixel(6, 1, Color::black());
    const std::uint64_t made = Blur::made();

    auto first = Blur::Cached(atlas, {4, 0, 4, 4}, 1);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(first->height, 4);
    // Pixel 6 of the atlas is column 2 of a region starting at 4.
    EXPECT_LT(Red(*first, 2, 1), 255);  // the region's own pixels, starting at x 4
    EXPECT_EQ(Blur::Cached(atlas, {4, 0, 4, 4}, 1), first);
    EXPECT_EQ(Blur::made(), made + 1);

    EXPECT_NE(Blur::Cached(atlas, {4, 0, 4, 4}, 2), first);
    EXPECT_NE(Blur::Cached(atlas, {}, 1), first);
    atlas.Touch();  // changed pixels get a fresh id, and so a fresh blur
    EXPECT_NE(Blur::Cached(atlas, {4, 0, 4, 4}, 1), first);
    // Four blurs were made: the first, radius 2, the whole bitmap, and the one after Touch. The
    // repeated request made none.
    EXPECT_EQ(Blur::made(), made + 4);
}

TEST(Blur, WideBlursAreMadeAtAReducedSizeWithTheSameColours) {
    Bitmap picture = Filled(64, 30, Color::Hex(0x336699));
    picture.SetPixel(0, 0, Color::clear());  // one transparent corner: the rest must not darken
    auto wide = Blur::Cached(picture, {}, 4 * Blur::kShrinkPerRadius);
    // Four times kShrinkPerRadius shrinks each side by four: 64 becomes 16, and 30 / 4 = 7.5 is
    // rounded up to 8.
    EXPECT_EQ(wide->width, 16);
    EXPECT_EQ(wide->height, 8);
    EXPECT_EQ(Red(*wide, 8, 4), 0x33);
    EXPECT_EQ(wide->At(8, 4)[2], 0x99);
    EXPECT_EQ(Alpha(*wide, 15, 7), 255);
    EXPECT_LT(Alpha(*wide, 0, 0), 255);
}

TEST(Blur, CacheDropsTheLeastRecentlyUsedBeyondItsLimit) {
    Blur::ClearCache();
    const Bitmap picture = Filled(4, 4, Color::white());
    auto kept = Blur::Cached(picture, {}, 1);
    // Radii 1 to kCacheLimit + 1 are one more than fits, so the last insertion drops radius 2.
    for (int radius = 2; radius <= Blur::kCacheLimit + 1; ++radius) {
        Blur::Cached(picture, {}, radius);
        Blur::Cached(picture, {}, 1);  // used again each time: never the oldest
    }
    EXPECT_EQ(Blur::cacheSize(), Blur::kCacheLimit);
    const std::uint64_t made = Blur::made();
    EXPECT_EQ(Blur::Cached(picture, {}, 1), kept);
    Blur::Cached(picture, {}, 2);  // the oldest: dropped, made again
    EXPECT_EQ(Blur::made(), made + 1);
}

}  // namespace
}  // namespace tw::test
