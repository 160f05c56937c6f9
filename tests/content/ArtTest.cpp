/*
 * Checks the generated pictures through their pixels (size, share drawn, soft edges, difference
 * from each other, seams, contrast) and then the cache that draws and hands them out. The picture
 * tests mostly read from one shared cache, which the first call to All() fills completely; later
 * calls only fetch from it. The character and theme data come from two JSON files, each loaded
 * once on first use. Tests about the cache's own behaviour build a separate ArtCache, so their
 * draw counts and byte counts start from zero. One test writes contact sheets as PNG files and
 * checks only that the files exist, leaving their look to a person.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/BadgeArt.h"
#include "content/CharacterArt.h"
#include "content/ColorTools.h"
#include "content/GameData.h"
#include "content/MoveArt.h"
#include "content/PickupArt.h"
#include "content/ThemeArt.h"
#include "content/UiArt.h"
#include "engine/Sprite.h"

namespace tw {
namespace {

// Loads the roster on the first call and returns the same object from then on. A failed load gives
// an empty roster, over which the loops below run zero times; the check for 72 characters in the
// first test is what reports it.
const RosterData& Roster() {
    static const RosterData roster = [] {
        auto result = GameData::LoadCharacters(AssetPath("data/characters.json"));
        return result ? *result.value : RosterData{};
    }();
    return roster;
}

// Loaded once like the roster, and empty if loading fails. The vector is never rebuilt, so tests
// may compare the addresses of its elements to tell which theme they hold.
const std::vector<ThemeData>& Themes() {
    static const std::vector<ThemeData> themes = [] {
        auto result = GameData::LoadThemes(AssetPath("data/level_themes.json"));
        return result ? *result.value : std::vector<ThemeData>{};
    }();
    return themes;
}

// Pixel counts by alpha: 0, 1 to 254, and 255. The three add up to the number of pixels measured.
struct Coverage {
    int transparent = 0, partial = 0, opaque = 0;
};

Coverage Measure(const Bitmap& b) {
    Coverage c;
    // A pixel takes four bytes with alpha last, so starting at byte 3 and moving on by 4 reads
    // alpha alone.
    for (std::size_t i = 3; i < b.pixels.size(); i += 4) {
        if (b.pixels[i] == 0)
            ++c.transparent;
        else if (b.pixels[i] == 255)
            ++c.opaque;
        else
            ++c.partial;
    }
    return c;
}

// Pixels whose colour or alpha differ by more than a shade.
int Differing(const Bitmap& a, const Bitmap& b) {
    // Walks the length of a and reads b at the same offsets, so b must hold at least as many
    // pixels. A channel difference of 8 is still equal (100 against 108) and 9 is not. Colour
    // counts even where both pixels are fully transparent.
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
        for (int ch = 0; ch < 4; ++ch)
            if (std::abs(a.pixels[i + ch] - b.pixels[i + ch]) > 8) {
                // The break leaves the channel loop, so a pixel counts once however many of its
                // channels differ.
                ++n;
                break;
            }
    return n;
}

// A picture that shows something, with soft edges: some pixels fully drawn, and edge pixels that
// are partly covered (a hard-edged drawing has none).
void ExpectDrawn(const Bitmap& b, int width, int height, double minDrawnShare = 0.05, bool softEdges = true) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    // The size checks come first because the share below is taken from the expected width and
    // height.
    ASSERT_EQ(b.width, width) << b.name;
    ASSERT_EQ(b.height, height) << b.name;
    ASSERT_EQ(b.pixels.size(), static_cast<std::size_t>(width) * height * 4) << b.name;
    const Coverage c = Measure(b);
    // Any alpha above 0 counts as drawn. For a 320 by 128 button with a share of 0.5, more than
    // 20480 of its 40960 pixels must be drawn.
    EXPECT_GT(c.opaque + c.partial, minDrawnShare * width * height) << b.name << " is nearly empty";
    if (softEdges) {
        EXPECT_GT(c.partial, 0) << b.name << " has no anti-aliased edge";
    }
}

/// Every picture of the game, drawn once through one cache and shared by the tests below.
struct Everything {
    // The cache holds the pictures for the whole test run; milliseconds is the time the first
    // filling took, which the memory budget test reports.
    ArtCache cache;
    double milliseconds = 0;
};

// The first caller pays for drawing the whole set, and the static local makes sure that happens
// once. The object is never deleted, so it stays usable until the process ends. Each enum loop
// runs from 0 to a named last value, so an enumerator added behind that value is not drawn here
// until the bound is moved.
const Everything& All() {
    static Everything* all = [] {
        auto* e = new Everything;
        // Roster() and Themes() are called after this point, so loading the JSON files is part of
        // the measured time if no test has called them earlier.
        const auto start = std::chrono::steady_clock::now();
        for (const CharacterData& c : Roster().characters) {
            e->cache.Sticker(c);
            e->cache.StickerBackground(c);
            e->cache.Behind(c);
            e->cache.ShapePicture(c.shape);
            for (int f = 0; f < CharacterArt::kFrameCount; ++f) e->cache.Frame(c, f);
        }
        for (const ThemeData& t : Themes()) {
            for (int s = 0; s <= static_cast<int>(StepSprite::UpObstacle); ++s)
                e->cache.Step(t, static_cast<StepSprite>(s));
            for (int l = 0; l <= static_cast<int>(BackgroundLayer::Background1); ++l)
                e->cache.Layer(t, static_cast<BackgroundLayer>(l));
            for (const DecorationData& d : t.backgroundObjects) e->cache.Decoration(t, d.kind);
        }
        for (int p = 0; p <= static_cast<int>(Pickup::ScoreFlag); ++p)
            e->cache.PickupPicture(static_cast<Pickup>(p));
        for (int b = 0; b <= static_cast<int>(ButtonColor::grey); ++b) {
            e->cache.Button(static_cast<ButtonColor>(b));
            e->cache.RoundButton(static_cast<ButtonColor>(b));
        }
        for (int i = 0; i <= static_cast<int>(Icon::lock); ++i) e->cache.IconGlyph(static_cast<Icon>(i));
        e->cache.Panel();
        e->cache.TimeBarFrame();
        e->cache.TimeBarFill();
        e->cache.TimeBarStripes();
        e->cache.Banner();
        e->milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return e;
    }();
    return *all;
}

// Fetching needs a non-const cache because it may add a picture. Casting const away is well
// defined here, since All() created the object as non-const.
ArtCache& Cache() { return const_cast<ArtCache&>(All().cache); }

TEST(CharacterArt, EveryCharacterHasAStickerAndSevenFramesAtTheirSizes) {
    // Stops the test on a missing or short roster, which would otherwise let the loop below pass
    // without looking at a picture.
    ASSERT_EQ(Roster().characters.size(), 72u);
    for (const CharacterData& c : Roster().characters) {
        SCOPED_TRACE(c.codeName);
        const auto sticker = Cache().Sticker(c);
        ExpectDrawn(*sticker, CharacterArt::kStickerSize, CharacterArt::kStickerSize, 0.3);
        // Samples the top-left corner only, and asks for alpha exactly 0, so not even a faint edge
        // may reach it.
        EXPECT_EQ(sticker->At(0, 0)[3], 0) << "a die-cut sticker leaves its corners clear";
        for (int f = 0; f < CharacterArt::kFrameCount; ++f) {
            const auto frame = Cache().Frame(c, f);
            ExpectDrawn(*frame, CharacterArt::kFrameSize, CharacterArt::kFrameSize, 0.15);
            // The name is the code name, an underscore and the frame index, so frame 3 of a
            // character X must be called X_3.
            EXPECT_EQ(frame->name, c.codeName + "_" + std::to_string(f));
        }
    }
}

TEST(CharacterArt, EachFrameShowsADifferentPoseAndTheDeathPoseStandsOut) {
    for (const CharacterData& c : Roster().characters) {
        SCOPED_TRACE(c.codeName);
        // Keeps a plain reference and no handle. That works because the shared cache holds on to
        // its pictures and no test clears it.
        const Bitmap& idle = *Cache().Frame(c, 0);
        // The number of drawn pixels in the idle frame. The limits below are fractions of it, so a
        // small figure is not asked to change as many pixels as a large one.
        const int figure = Measure(idle).opaque + Measure(idle).partial;
        for (int f = 1; f < CharacterArt::kFrameCount; ++f) {
            const int changed = Differing(idle, *Cache().Frame(c, f));
            // With 30000 drawn pixels in the idle frame, an ordinary frame must change more than
            // 1500 pixels (a twentieth) and the death frame more than 10000 (a third).
            EXPECT_GT(changed, figure / (f == CharacterArt::kDeathFrame ? 3 : 20))
                << "frame " << f << " barely differs from frame 0";
        }
    }
}

TEST(CharacterArt, StandingFramesRestOnTheFootRowAndNoFrameIsCut) {
    // Scans upward from the bottom and returns the first row with a pixel of alpha above 128, so
    // faint edge pixels do not count as feet. A picture without such a pixel gives -1.
    auto lowestSolidRow = [](const Bitmap& b) {
        for (int y = b.height - 1; y >= 0; --y)
            for (int x = 0; x < b.width; ++x)
                if (b.At(x, y)[3] > 128) return y;
        return -1;
    };
    for (const CharacterData& c : Roster().characters) {
        SCOPED_TRACE(c.codeName);
        // Frames 3 and 6 are left out, so their poses may leave the foot row.
        for (int f : {0, 1, 2, 4, 5}) {
            const int y = lowestSolidRow(*Cache().Frame(c, f));
            // Allows the lowest solid row to lie up to 3 rows above or below the pivot row.
            EXPECT_NEAR(y, CharacterArt::kFrameFootY, 3)
                << "frame " << f << ": the feet must stand on the pivot row";
        }
        for (int f = 0; f < CharacterArt::kFrameCount; ++f) {
            const Bitmap& b = *Cache().Frame(c, f);
            // One index serves as the column along the top edge and as the row along both sides,
            // which needs a square frame; the first test checks that width and height are both
            // kFrameSize. The bottom edge is not looked at.
            for (int i = 0; i < b.width; ++i) {
                // An alpha of up to 39 is let through, so the faint end of a soft edge may touch
                // the border while a solid part may not.
                ASSERT_LT(b.At(i, 0)[3], 40) << "frame " << f << " is cut at the top";
                ASSERT_LT(b.At(0, i)[3], 40) << "frame " << f << " is cut at the left";
                ASSERT_LT(b.At(b.width - 1, i)[3], 40) << "frame " << f << " is cut at the right";
            }
        }
    }
}

TEST(CharacterArt, NoTwoCharactersShareASticker) {
    const auto& roster = Roster().characters;
    // Starting j after i compares each pair once and no sticker with itself: 72 characters make
    // 2556 pairs.
    for (std::size_t i = 0; i < roster.size(); ++i)
        for (std::size_t j = i + 1; j < roster.size(); ++j)
            EXPECT_GT(Differing(*Cache().Sticker(roster[i]), *Cache().Sticker(roster[j])), 2000)
                << roster[i].codeName << " and " << roster[j].codeName << " look alike";
}

TEST(CharacterArt, CollectionsAndShapesHaveTheirOwnPictures) {
    std::vector<const Bitmap*> backgrounds, bursts, shapes;
    for (int k = 0; k < 4; ++k) {
        // Only the collection is set and changes from round to round, so a difference between the
        // resulting pictures has to come from it.
        CharacterData c;
        c.collection = static_cast<Collection>(k);
        // Stores bare pointers, which do not keep a picture alive by themselves; they stay valid
        // because the shared cache keeps the pictures. The same goes for the two lists beside it.
        backgrounds.push_back(Cache().StickerBackground(c).get());
        bursts.push_back(Cache().Behind(c).get());
        ExpectDrawn(*backgrounds.back(), CharacterArt::kStickerSize, CharacterArt::kStickerSize, 0.5);
        ExpectDrawn(*bursts.back(), CharacterArt::kStickerSize, CharacterArt::kStickerSize, 0.2);
    }
    for (Shape s : {Shape::any, Shape::circle, Shape::triangle, Shape::square, Shape::special}) {
        shapes.push_back(Cache().ShapePicture(s).get());
        ExpectDrawn(*shapes.back(), CharacterArt::kShapeSize, CharacterArt::kShapeSize, 0.2);
    }
    // Pictures are compared within their own list and not across lists: 6 pairs of backgrounds, 6
    // of bursts and 10 of shapes.
    for (const auto* list : {&backgrounds, &bursts, &shapes})
        for (std::size_t i = 0; i < list->size(); ++i)
            for (std::size_t j = i + 1; j < list->size(); ++j)
                EXPECT_GT(Differing(*(*list)[i], *(*list)[j]), 500)
                    << (*list)[i]->name << " vs " << (*list)[j]->name;
}

TEST(ThemeArt, EveryThemeHasItsStepsLayersAndDecorations) {
    ASSERT_GE(Themes().size(), 4u);
    for (const ThemeData& t : Themes()) {
        SCOPED_TRACE(t.LevelName);
        for (StepSprite s : {StepSprite::StepStep, StepSprite::StepFall, StepSprite::FallStep,
                             StepSprite::FallFall, StepSprite::Plain})
            ExpectDrawn(*Cache().Step(t, s), ThemeArt::kStepWidth, ThemeArt::kStepHeight, 0.4);
        // The obstacle has a size of its own, so it is kept out of the loop over the step sprites
        // above.
        ExpectDrawn(*Cache().Step(t, StepSprite::UpObstacle), ThemeArt::kObstacleWidth,
                    ThemeArt::kObstacleHeight, 0.2);
        // The last argument turns off the soft edge check for the static background, which must be
        // opaque everywhere and so can have no partly covered pixel.
        for (BackgroundLayer l : {BackgroundLayer::StaticBackground, BackgroundLayer::Background3,
                                  BackgroundLayer::Background2, BackgroundLayer::Background1})
            ExpectDrawn(*Cache().Layer(t, l), ThemeArt::LayerWidth(l), ThemeArt::LayerHeight(l), 0.3,
                        l != BackgroundLayer::StaticBackground);
        for (const DecorationData& d : t.backgroundObjects)
            ExpectDrawn(*Cache().Decoration(t, d.kind), ThemeArt::kDecorationSize, ThemeArt::kDecorationSize,
                        0.08);
        const Coverage sky = Measure(*Cache().Layer(t, BackgroundLayer::StaticBackground));
        // Both counts must be zero, so each pixel of the sky has alpha 255 and nothing behind it
        // can show through.
        EXPECT_EQ(sky.transparent + sky.partial, 0) << "the sky covers the screen";
        // Each theme is compared with the first one only, not with the others. The first theme
        // compared with itself differs in 0 pixels, so its limit is -1 to let that pass; the
        // others must differ in more than 5000.
        EXPECT_GT(Differing(*Cache().Step(t, StepSprite::StepStep),
                            *Cache().Step(Themes().front(), StepSprite::StepStep)),
                  &t == &Themes().front() ? -1 : 5000)
            << "each theme has its own look";
    }
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. The components must be
// given as 0 to 1, not 0 to 255. Each is first made linear, because the weights hold only for
// linear light; they add up to 1.
double Luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Scenery behind the play recedes: no decoration reaches the contrast the game asks of what a player
// must read (3:1 against the theme's haze), and none wears a pickup's bright gold.
TEST(ThemeArt, DecorationsRecedeAndWearNoPickupColour) {
    for (const ThemeData& t : Themes()) {
        // The single background colour that all decorations of this theme are measured against.
        const Color haze = ColorTools::Mix(t.palette.skyBottom, t.palette.far, 0.5f);
        const double behind = Luminance(haze.r, haze.g, haze.b);
        for (const DecorationData& d : t.backgroundObjects) {
            SCOPED_TRACE(t.LevelName + " " + std::string(ThemeArt::Name(d.kind)));
            const Bitmap& art = *Cache().Decoration(t, d.kind);
            int opaque = 0, loud = 0, gold = 0;
            for (std::size_t i = 0; i + 3 < art.pixels.size(); i += 4) {
                // A pixel that is far from opaque takes on much of what lies behind it, so its
                // stored colour says little about what a player sees. Such pixels count neither as
                // loud nor in the total.
                if (art.pixels[i + 3] < 200) continue;
                ++opaque;
                const double r = art.pixels[i] / 255.0, g = art.pixels[i + 1] / 255.0, b = art.pixels[i + 2] / 255.0;
                const double l = Luminance(r, g, b);
                // Contrast ratio with the lighter value on top, so it catches pixels much darker
                // than the haze as well as much lighter ones. With a haze of 0.5, a pixel is loud
                // at about 0.133 or below, since 0.55 / 0.183 is 3; on the light side it would
                // need 1.6, which no colour reaches.
                if ((std::max(l, behind) + 0.05) / (std::min(l, behind) + 0.05) >= 3.0) ++loud;
                const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
                // Gold means bright, strongly saturated, and ordered red, green, blue. The colour
                // 255, 200, 40 counts with a saturation of 0.84; white does not, with 0. Testing
                // hi first also keeps black from causing a division by zero.
                if (hi > 0.8 && (hi - lo) / hi > 0.6 && r >= g && g > b) ++gold;
            }
            // Has to come before the two shares, which divide by this count.
            ASSERT_GT(opaque, 100);
            // Of 10000 opaque pixels, fewer than 200 may be loud and fewer than 50 gold. A few
            // stray pixels are tolerated, a visible patch is not.
            EXPECT_LT(double(loud) / opaque, 0.02);
            EXPECT_LT(double(gold) / opaque, 0.005);
        }
    }
}

TEST(ThemeArt, CliffEndsOnlyWhereAHoleIs) {
    // Halfway down the block, the outermost column is part of the block on a floor side and clear
    // on a hole side.
    const int y = ThemeArt::kStepSurfaceY + 50;
    // The first half of a sprite's name stands for its left side and the second for its right,
    // with Fall marking the side where the hole is. Plain is closed on both sides.
    const struct {
        StepSprite sprite;
        bool leftOpen, rightOpen;
    } cases[] = {{StepSprite::StepStep, false, false},
                 {StepSprite::StepFall, false, true},
                 {StepSprite::FallStep, true, false},
                 {StepSprite::FallFall, true, true},
                 {StepSprite::Plain, false, false}};
    for (const ThemeData& t : Themes())
        for (const auto& c : cases) {
            const Bitmap& b = *Cache().Step(t, c.sprite);
            SCOPED_TRACE(b.name);
            // Compares two truth values, so both directions are checked: an open side must have
            // alpha exactly 0, and a closed side must have some alpha.
            EXPECT_EQ(b.At(0, y)[3] == 0, c.leftOpen);
            EXPECT_EQ(b.At(b.width - 1, y)[3] == 0, c.rightOpen);
        }
}

TEST(ThemeArt, RepeatingPicturesMeetSeamlesslyAtTheirEdges) {
    // Across the seam the picture may change no more than it does between neighbouring columns.
    auto columnGap = [](const Bitmap& b, int x0, int x1) {
        // Adds up the differences of all four channels and averages them over the rows, which
        // gives 0 for equal columns and at most 1020.
        double sum = 0;
        for (int y = 0; y < b.height; ++y)
            for (int ch = 0; ch < 4; ++ch) sum += std::abs(b.At(x0, y)[ch] - b.At(x1, y)[ch]);
        return sum / b.height;
    };
    for (const ThemeData& t : Themes()) {
        std::vector<ArtCache::Picture> tiles{
            Cache().Layer(t, BackgroundLayer::Background3), Cache().Layer(t, BackgroundLayer::Background2),
            Cache().Layer(t, BackgroundLayer::Background1), Cache().Step(t, StepSprite::Plain)};
        for (const auto& tile : tiles) {
            // The mean gap between neighbouring columns inside the picture, over its width - 1
            // pairs. It sets the scale for the seam, so a busy picture may jump more at its edge
            // than a calm one.
            double typical = 0;
            for (int x = 1; x < tile->width; ++x) typical += columnGap(*tile, x - 1, x);
            typical /= tile->width - 1;
            // The last column meets column 0 when the picture is tiled. With a typical gap of 2
            // the seam may reach 14. The added 6 leaves room for nearly flat pictures, whose
            // typical gap is close to 0.
            EXPECT_LE(columnGap(*tile, tile->width - 1, 0), typical * 4 + 6)
                << tile->name << " shows a seam when tiled";
        }
    }
    const Bitmap& stripes = *Cache().TimeBarStripes();
    EXPECT_EQ(Differing(stripes, stripes), 0);
    // Looks at every row but only at every 37th column, and compares alpha alone, with a tolerance
    // of 2. The bound on x keeps the second sample inside the picture.
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x + UiArt::kTimeBarStripePeriod < stripes.width; x += 37)
            ASSERT_NEAR(stripes.At(x, y)[3], stripes.At(x + UiArt::kTimeBarStripePeriod, y)[3], 2)
                << "stripes repeat every period";
}

TEST(PickupAndUiArt, EveryPieceIsDrawnAndIconsAreTellable) {
    for (Pickup p : {Pickup::Clock, Pickup::Coin, Pickup::CoinSack, Pickup::ScoreFlag})
        ExpectDrawn(*Cache().PickupPicture(p), PickupArt::Width(p), PickupArt::Height(p), 0.15);
    for (int b = 0; b <= static_cast<int>(ButtonColor::grey); ++b) {
        // The sizes of the interface pieces are written out here, so a change to them in UiArt has
        // to be repeated in these lines.
        ExpectDrawn(*Cache().Button(static_cast<ButtonColor>(b)), 320, 128, 0.5);
        ExpectDrawn(*Cache().RoundButton(static_cast<ButtonColor>(b)), 144, 144, 0.4);
    }
    ExpectDrawn(*Cache().Panel(), 384, 384, 0.8);
    ExpectDrawn(*Cache().TimeBarFrame(), 512, 64, 0.6);
    ExpectDrawn(*Cache().TimeBarFill(), 512, 64, 0.4);
    ExpectDrawn(*Cache().Banner(), 512, 128, 0.3);
    // Holds the handles of all icons so that each pair can be compared once after the loop, where
    // more than 150 pixels must differ.
    std::vector<ArtCache::Picture> icons;
    for (int i = 0; i <= static_cast<int>(Icon::lock); ++i) {
        icons.push_back(Cache().IconGlyph(static_cast<Icon>(i)));
        ExpectDrawn(*icons.back(), UiArt::kIconSize, UiArt::kIconSize, 0.08);
    }
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_GT(Differing(*icons[i], *icons[j]), 150)
                << icons[i]->name << " looks like " << icons[j]->name;
}

// Every achievement has a badge picture of its own, and every move a symbol of its own.
TEST(PickupAndUiArt, EachAchievementAndEachMoveHasItsOwnPicture) {
    // Badges and move symbols are drawn directly, without the cache, so this test owns the bitmaps
    // by value.
    std::vector<Bitmap> badges;
    for (int i = 0; i < BadgeArt::kMotifs; ++i) {
        SCOPED_TRACE("badge " + std::to_string(i));
        badges.push_back(BadgeArt::Motif(i));
        ExpectDrawn(badges.back(), BadgeArt::kSize, BadgeArt::kSize, 0.08);
        // Compares the new badge with all earlier ones, which covers each pair once by the end of
        // the loop.
        for (int j = 0; j < i; ++j) EXPECT_GT(Differing(badges[i], badges[j]), 300) << "same as badge " << j;
    }
    std::vector<Bitmap> moves;
    // The order matters to the checks below: index 0 is walk, 1 is jump and 2 is crouch. Jump is
    // compared with both others; walk and crouch are not compared with each other.
    for (MoveSymbol m : {MoveSymbol::walk, MoveSymbol::jump, MoveSymbol::crouch}) {
        moves.push_back(MoveArt::Symbol(m));
        ExpectDrawn(moves.back(), MoveArt::kSize, MoveArt::kSize, 0.3);
    }
    EXPECT_GT(Differing(moves[0], moves[1]), 500);
    EXPECT_GT(Differing(moves[1], moves[2]), 500) << "up and down are told apart";
}

TEST(ArtCache, DrawsEachKeyOnceAndCountsItsBytes) {
    ArtCache cache;
    int draws = 0;
    // Counts its calls, so draws tells how often the cache really drew instead of handing out what
    // it had.
    auto draw = [&] {
        ++draws;
        return Bitmap::Make(10, 20, "probe");
    };
    const auto first = cache.Get("probe", draw);
    const auto again = cache.Get("probe", draw);
    cache.Get("other", [] { return Bitmap::Make(4, 4); });
    EXPECT_EQ(draws, 1);
    // The same address, not merely equal pixels: both requests share one bitmap.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_TRUE(cache.Contains("probe"));
    EXPECT_FALSE(cache.Contains("nothing"));
    // Still two after asking for "nothing" above, so looking for a key must not create an entry.
    EXPECT_EQ(cache.Count(), 2u);
    // Four bytes per pixel: 800 for the 10 by 20 picture and 64 for the 4 by 4 one, 864 together.
    EXPECT_EQ(cache.BytesUsed(), 10u * 20 * 4 + 4 * 4 * 4);
    cache.Clear();
    EXPECT_EQ(cache.BytesUsed(), 0u);
    cache.Get("probe", draw);
    // Clear() has dropped the entry, so the request above must draw a second time.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(first->width, 10) << "a picture handed out stays valid after the cache lets go of it";
}

TEST(ArtCache, TheSameKeyAlwaysGivesTheSamePixels) {
    // The result of Find() is dereferenced at once, so this character has to stay in the roster
    // file.
    const CharacterData& kuby = *Roster().Find("Kuby_Kuby");
    const ThemeData& theme = Themes().back();
    // A second cache forces a second drawing; asking the shared one twice would only return the
    // same bitmap.
    ArtCache fresh;
    const std::vector<std::pair<ArtCache::Picture, ArtCache::Picture>> pairs{
        {fresh.Sticker(kuby), Cache().Sticker(kuby)},
        {fresh.Frame(kuby, 6), Cache().Frame(kuby, 6)},
        {fresh.Step(theme, StepSprite::FallFall), Cache().Step(theme, StepSprite::FallFall)},
        {fresh.Layer(theme, BackgroundLayer::StaticBackground),
         Cache().Layer(theme, BackgroundLayer::StaticBackground)},
        {fresh.PickupPicture(Pickup::Coin), Cache().PickupPicture(Pickup::Coin)},
    };
    for (const auto& [a, b] : pairs) {
        // Different addresses show that the two pictures really were drawn separately, which gives
        // the comparison of their pixels its meaning.
        EXPECT_NE(a.get(), b.get());
        // Compares byte for byte, without the tolerance of Differing(), so a drawing may not
        // depend on anything that changes between two runs of it.
        EXPECT_EQ(a->pixels, b->pixels) << a->name << " changed between two drawings";
    }
}

TEST(ArtCache, TheWholeGeneratedSetStaysWithinItsMemoryBudget) {
    const Everything& all = All();
    const double megabytes = all.cache.BytesUsed() / (1024.0 * 1024.0);
    std::printf("generated %zu pictures, %.1f MB, in %.0f ms\n", all.cache.Count(), megabytes,
                all.milliseconds);
    // Puts the figures into the test report as well, so they can be read without the console
    // output.
    RecordProperty("pictures", static_cast<int>(all.cache.Count()));
    RecordProperty("kilobytes", static_cast<int>(all.cache.BytesUsed() / 1024));
    RecordProperty("milliseconds", static_cast<int>(all.milliseconds));
    // At four bytes per pixel, 66 MB is room for about 17.3 million pixels in all pictures
    // together.
    EXPECT_LT(megabytes, 66.0);
}

TEST(ArtContactSheets, AreWrittenForAPersonToLookAt) {
    std::vector<std::string> written;
    // Turns handles into the bare pointers that WriteContactSheet takes. The caller's vector keeps
    // the pictures alive until the sheet is written. The returned path, empty on failure, is
    // collected for the checks at the end.
    auto sheet = [&](const std::string& name, const std::vector<ArtCache::Picture>& pictures, int columns,
                     int w, int h) {
        std::vector<const Bitmap*> raw;
        for (const auto& p : pictures) raw.push_back(p.get());
        written.push_back(test::WriteContactSheet(name, raw, columns, w, h));
    };
    const auto& roster = Roster().characters;
    std::vector<ArtCache::Picture> stickers, shared;
    for (const CharacterData& c : roster) stickers.push_back(Cache().Sticker(c));
    sheet("stickers.png", stickers, 12, 256, 256);
    // Writes 18 characters to a sheet, so 72 characters give frames_0.png to frames_3.png. With
    // seven frames each, 14 columns put two characters in a row. The min() below cuts the last
    // group short when the roster is not a multiple of 18.
    for (std::size_t first = 0; first < roster.size(); first += 18) {
        std::vector<ArtCache::Picture> frames;
        for (std::size_t i = first; i < std::min(roster.size(), first + 18); ++i)
            for (int f = 0; f < CharacterArt::kFrameCount; ++f) frames.push_back(Cache().Frame(roster[i], f));
        sheet("frames_" + std::to_string(first / 18) + ".png", frames, 14, 128, 128);
    }
    for (int k = 0; k < 4; ++k) {
        CharacterData c;
        c.collection = static_cast<Collection>(k);
        shared.push_back(Cache().StickerBackground(c));
        shared.push_back(Cache().Behind(c));
    }
    for (Shape s : {Shape::any, Shape::circle, Shape::triangle, Shape::square, Shape::special})
        shared.push_back(Cache().ShapePicture(s));
    sheet("sticker_backgrounds_and_shapes.png", shared, 8, 256, 256);

    // A mock-up of each theme the way a match stacks it: sky, parallax layers, a staircase with a
    // hole, an obstacle, pickups and a character.
    std::vector<Bitmap> scenes;
    for (const ThemeData& t : Themes()) {
        // Each Blit draws over the earlier ones, so the order of the calls below is the order of
        // depth, from the sky to the pause button.
        Bitmap scene = Bitmap::Make(540, 960, t.LevelName);
        test::Blit(scene, *Cache().Layer(t, BackgroundLayer::StaticBackground), 0, 0, 3.0f);
        // The copies start at x = -60, 480 and 1020 so that the layer runs on across the scene;
        // Blit skips whatever falls outside it.
        for (int i = 0; i < 3; ++i)
            test::Blit(scene, *Cache().Layer(t, BackgroundLayer::Background3), i * 540.0f - 60, 330, 2.0f);
        for (int i = 0; i < 3; ++i)
            test::Blit(scene, *Cache().Layer(t, BackgroundLayer::Background2), i * 540.0f - 30, 520, 1.5f);
        for (int i = 0; i < 3; ++i)
            test::Blit(scene, *Cache().Layer(t, BackgroundLayer::Background1), i * 540.0f, 700, 1.5f);
        int d = 0;
        for (const DecorationData& deco : t.backgroundObjects)
            test::Blit(scene, *Cache().Decoration(t, deco.kind), 20 + 105.0f * d++, 590, 0.8f);
        // stepW is already scaled, while rise is in scene pixels and must not be scaled again.
        const float scale = 0.4f, stepW = ThemeArt::kStepWidth * scale, rise = 64;
        const StepSprite track[] = {StepSprite::Plain,    StepSprite::StepStep,
                                    StepSprite::StepFall, StepSprite::UpObstacle /*hole*/,
                                    StepSprite::FallStep, StepSprite::StepStep};
        // Steps 0 and 1 stand at y = 820, and each later one is 64 higher: 756 for step 2, 628 for
        // step 4 and 564 for step 5. The skipped step 3 still takes up its width and its rise,
        // which makes the hole. Its entry in track only fills the slot and is never drawn.
        for (int i = 0; i < 6; ++i) {
            const float x = -40 + i * stepW, y = 820 - (i == 0 ? 0 : (i - 1)) * rise;
            if (i == 3) continue;  // the hole
            test::Blit(scene, *Cache().Step(t, track[i]), x, y, scale);
            // The row that is walked on, in scene pixels. The character, pickups and obstacle are
            // placed from it, so they follow the step when its scale or position changes.
            const float surface = y + ThemeArt::kStepSurfaceY * scale;
            // The theme's index times 5 picks the character, so theme 0 shows roster[0] and theme
            // 3 roster[15]; the roster must be long enough for the last theme. Taking the foot
            // row, at the same 0.5 scale, off the surface puts the feet on the step.
            if (i == 1)
                test::Blit(scene, *Cache().Frame(roster[static_cast<std::size_t>(&t - &Themes()[0]) * 5], 0),
                           x + 22, surface - CharacterArt::kFrameFootY * 0.5f, 0.5f);
            if (i == 2) test::Blit(scene, *Cache().PickupPicture(Pickup::Coin), x + 36, surface - 44, 0.3f);
            if (i == 4) test::Blit(scene, *Cache().PickupPicture(Pickup::Clock), x + 36, surface - 44, 0.3f);
            if (i == 5) {
                test::Blit(scene, *Cache().Step(t, StepSprite::UpObstacle), x, surface - 90, scale);
                test::Blit(scene, *Cache().PickupPicture(Pickup::ScoreFlag), x + 60, surface - 192 * 0.35f,
                           0.35f);
            }
        }
        // Frame, fill and stripes share one position and must be drawn in this order, or the fill
        // would cover the stripes.
        test::Blit(scene, *Cache().TimeBarFrame(), 14, 20, 1.0f);
        test::Blit(scene, *Cache().TimeBarFill(), 14, 20, 1.0f);
        test::Blit(scene, *Cache().TimeBarStripes(), 14, 20, 1.0f);
        test::Blit(scene, *Cache().RoundButton(ButtonColor::purple), 440, 90, 0.6f);
        test::Blit(scene, *Cache().IconGlyph(Icon::pause), 452, 98, 0.6f);
        scenes.push_back(std::move(scene));
    }
    // The pointers are taken only now that scenes is complete, because a push_back may move the
    // bitmaps and leave earlier pointers dangling.
    std::vector<const Bitmap*> raw;
    for (const Bitmap& b : scenes) raw.push_back(&b);
    written.push_back(test::WriteContactSheet("theme_scenes.png", raw, 4, 540, 960));
    for (const ThemeData& t : Themes()) {
        std::vector<ArtCache::Picture> parts;
        for (int s = 0; s <= static_cast<int>(StepSprite::UpObstacle); ++s)
            parts.push_back(Cache().Step(t, static_cast<StepSprite>(s)));
        for (const DecorationData& deco : t.backgroundObjects)
            parts.push_back(Cache().Decoration(t, deco.kind));
        sheet("theme_" + t.LevelName + ".png", parts, 6, 256, 160);
    }

    // The interface: buttons with icons on them, the panel, pickups, the bar and the banner.
    Bitmap ui = Bitmap::Make(1100, 820, "ui");
    // Three buttons to a row: button 4 goes to column 1, row 1, at x = 340, y = 145. The icon with
    // the same number is laid on top, at 452, 153.
    for (int b = 0; b <= static_cast<int>(ButtonColor::grey); ++b) {
        test::Blit(ui, *Cache().Button(static_cast<ButtonColor>(b)), 10 + (b % 3) * 330.0f,
                   10 + (b / 3) * 135.0f, 1.0f);
        test::Blit(ui, *Cache().IconGlyph(static_cast<Icon>(b)), 10 + (b % 3) * 330.0f + 112,
                   10 + (b / 3) * 135.0f + 8, 1.0f);
    }
    // Eight icons to a row, with six button colours used in turn: icon 9 lands at x = 145, y = 435
    // on colour 3.
    for (int i = 0; i <= static_cast<int>(Icon::lock); ++i) {
        const float x = 10 + (i % 8) * 135.0f, y = 290 + (i / 8) * 145.0f;
        test::Blit(ui, *Cache().RoundButton(static_cast<ButtonColor>(i % 6)), x, y, 0.9f);
        test::Blit(ui, *Cache().IconGlyph(static_cast<Icon>(i)), x + 17, y + 12, 0.9f);
    }
    test::Blit(ui, *Cache().Panel(), 10, 590, 0.55f);
    test::Blit(ui, *Cache().Banner(), 230, 590, 0.8f);
    for (int p = 0; p < 4; ++p)
        test::Blit(ui, *Cache().PickupPicture(static_cast<Pickup>(p)), 660 + p * 110.0f, 590, 0.8f);
    test::Blit(ui, *Cache().TimeBarFrame(), 230, 720, 1.0f);
    test::Blit(ui, *Cache().TimeBarFill(), 230, 720, 1.0f);
    // WritePng goes through the contact sheet with a single cell, so the file has a border of 8
    // pixels and measures 1116 by 836.
    written.push_back(test::WritePng("ui.png", ui));

    // A failed write gives an empty path, so both kinds of failure show here: nothing written, or
    // a path without a file behind it.
    for (const std::string& path : written) {
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    }
}


TEST(ArtCache, DrawingAheadGivesTheSamePicturesOnceEach) {
    const CharacterData& kuby = *Roster().Find("Kuby_Kuby");
    const ThemeData& theme = Themes().front();
    // Atomic because the workers add to it from their own threads. It is declared before the
    // cache, so it is destroyed after it.
    std::atomic<int> draws = 0;
    // Wraps a job so that each run of its drawing is counted, under the same key. The drawing is
    // copied into the new lambda because the job parameter is gone by the time a worker runs it.
    const auto counted = [&](ArtCache::Job job) {
        return ArtCache::Job{job.key, [&draws, draw = job.draw] {
                                 ++draws;
                                 return draw();
                             }};
    };
    ArtCache ahead;
    std::vector<ArtCache::Job> jobs;
    // Each probe has a width of its own, 8 + i, by which the loop below recognises it. The lambda
    // copies i, since it runs after the loop has moved on.
    for (int i = 0; i < 40; ++i)
        jobs.push_back(counted({"probe/" + std::to_string(i), [i] { return Bitmap::Make(8 + i, 8); }}));
    jobs.push_back(counted(ahead.StickerJob(kuby)));
    jobs.push_back(counted(ahead.LayerJob(theme, BackgroundLayer::Background2)));
    ahead.DrawAhead(jobs);
    ahead.DrawAhead(jobs);  // already on their way: not queued again

    // Asked for while queued or being drawn: the same picture, drawn once.
    const ArtCache::Picture sticker = ahead.Sticker(kuby);
    // Asks from the last queued job back, which makes it likelier to meet one that has not
    // started. The drawing passed here is 1 pixel wide, so a width of 47 for probe/39 proves that
    // the queued job supplied the picture.
    for (int i = 39; i >= 0; --i)
        EXPECT_EQ(ahead.Get("probe/" + std::to_string(i), [] { return Bitmap::Make(1, 1); })->width, 8 + i);
    EXPECT_EQ(Differing(*sticker, *Cache().Sticker(kuby)), 0);
    EXPECT_EQ(Differing(*ahead.Layer(theme, BackgroundLayer::Background2),
                        *Cache().Layer(theme, BackgroundLayer::Background2)),
              0);
    ahead.Clear();  // waits for the workers
    // 40 probes, one sticker and one layer. The second DrawAhead and the fetches must have added
    // nothing. The count is read after Clear(), when no worker can still change it.
    EXPECT_EQ(draws.load(), 42);
}

// A hidden panel is drawn only when first shown; a fetch that must not wait gives nothing until a worker
// has drawn it, and the picture lives only as long as what shows it.
TEST(ArtCache, LatePicturesAreDrawnWhenFirstShownWithoutWaitingAndGoWithTheirUsers) {
    ArtCache cache;
    std::atomic<int> draws = 0;
    // Hands over the drawing without running it. The sleep of 30 ms makes a fetch that waits for
    // the drawing clearly slower than the 20 ms allowed below.
    const auto late = cache.Later({"panel", [&draws] {
                                       ++draws;
                                       std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                       return Bitmap::Make(12, 7);
                                   }});
    EXPECT_FALSE(cache.Contains("panel"));
    EXPECT_EQ(draws.load(), 0) << "drawn before anything showed it";

    // Must be set before the first fetch, which would otherwise wait for the drawing.
    cache.SetWaitsForLatePictures(false);
    auto sprite = Sprite::CreateLater(12, 7, late, "panel");
    const auto started = std::chrono::steady_clock::now();
    // The first fetch starts the drawing and comes back empty-handed.
    EXPECT_FALSE(sprite->FetchPixelsToShow()) << "the frame waited for the drawing";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(20));
    std::shared_ptr<const Bitmap> shown;
    // Asks again every 5 ms, as a running game would each frame, and gives up after 400 tries, at
    // least 2 seconds of waiting.
    for (int frame = 0; frame < 400 && !shown; ++frame) {
        shown = sprite->FetchPixelsToShow();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(shown) << "the late picture never arrived";
    EXPECT_EQ(shown->width, 12);
    EXPECT_EQ(draws.load(), 1);
    // Gives up the test's own hold on the picture, so that the sprite alone keeps it alive for the
    // next check.
    shown.reset();
    EXPECT_TRUE(cache.Contains("panel")) << "let go while its sprite still shows it";
    sprite.reset();
    EXPECT_FALSE(cache.Contains("panel"));
    // Once its sprite has gone the picture is not kept; shown again, it is drawn again (waited for).
    cache.SetWaitsForLatePictures(true);
    // With waiting switched on, one call has to return the finished picture, so the result can be
    // used at once.
    EXPECT_EQ(late()->height, 7);
    EXPECT_EQ(draws.load(), 2);
}

TEST(ArtCache, AFailedDrawingAheadReachesTheOneWhoAsks) {
    ArtCache cache;
    // The exception arises while drawing ahead and must not come out of this call; it is kept for
    // whoever asks for the key. The return type is spelled out because the lambda has no return
    // statement to derive it from.
    cache.DrawAhead({{"broken", []() -> Bitmap { throw std::runtime_error("no ink"); }}});
    // The drawing passed here would succeed, so the exception can only come from the earlier
    // attempt.
    EXPECT_THROW(cache.Get("broken", [] { return Bitmap::Make(2, 2); }), std::runtime_error);
    EXPECT_EQ(cache.Get("broken", [] { return Bitmap::Make(2, 2); })->width, 2)
        << "a failure is not kept: the next request draws again";
}

}  // namespace
}  // namespace tw
