/*
 * Checks how text is broken into lines, sized and placed in a box, and what happens when no font
 * can be found. Most expected values are derived by measuring strings with the same font code the
 * layout uses, so few pixel widths are written down. The tests therefore need real fonts
 * installed, since without them a layout has no lines. The last test redirects the font search
 * folder, which is shared state, and has to put it back for whatever runs after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"

namespace tw::test {
namespace {

// Puts the separator between lines but not before the first, so a wrapped text can be compared
// with its source in one check.
std::string Joined(const TextLayout& layout, const char* separator) {
    std::string all;
    for (size_t i = 0; i < layout.lines.size(); ++i) all += (i ? separator : "") + layout.lines[i].text;
    return all;
}

TEST(TextLayout, WrapsAtTheBoxWidthKeepingWordsWhole) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    TextStyle style;
    style.fontSize = 30;
    const float width = 200.0f;
    TextLayout layout = TextLayout::Make(text, style, {width, 1000.0f});

    // Stops the test here if too few lines came back, because the code below indexes the second
    // line.
    ASSERT_GT(layout.lines.size(), 2u);
    // A wrap consumes the space it breaks at, so joining with single spaces must restore the
    // source exactly, with no word lost or repeated.
    EXPECT_EQ(Joined(layout, " "), text);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        EXPECT_LE(line.width, width) << line.text;
        EXPECT_NEAR(line.width, TextLayout::MeasureLine(line.text, FontFace::Regular, 30).x, 0.01f);
        if (i + 1 < layout.lines.size()) {
            // Greedy: the next line's first word would not have fitted on this one.
            const std::string& next = layout.lines[i + 1].text;
            const std::string grown = line.text + " " + next.substr(0, next.find(' '));
            EXPECT_GT(TextLayout::MeasureLine(grown, FontFace::Regular, 30).x, width) << grown;
        }
    }
    EXPECT_TRUE(layout.fits);
    EXPECT_GT(layout.lineHeight, 0.0f);
    EXPECT_FLOAT_EQ(layout.lines[1].y - layout.lines[0].y, std::floor(layout.lineHeight + 0.5f));
}

TEST(TextLayout, NeverSplitsAWordAndAWordTooWideForTheBoxDoesNotFit) {
    TextStyle style;
    style.fontSize = 30;
    // Measured rather than fixed, so the cases can sit on both sides of the limit: 4 pixels less
    // must fail, and the exact width must count as fitting.
    const float wide = TextLayout::MeasureLine("Überspringen", FontFace::Regular, 30).x;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
        bool fits;
    };
    // A word too wide for the box still gets a line of its own, and the words after it wrap
    // normally; one such word is enough to make the whole layout not fit. In the last case each
    // word fits alone, but no two fit together.
    const std::vector<Case> cases{
        {"Überspringen", wide - 4.0f, {"Überspringen"}, false},
        {"Überspringen", wide, {"Überspringen"}, true},
        {"Datenschutzerklärung öffnen", wide, {"Datenschutzerklärung", "öffnen"}, false},
        {"a Überspringen b", wide, {"a", "Überspringen", "b"}, true},
    };
    for (const Case& c : cases) {
        TextLayout layout = TextLayout::Make(c.text, style, {c.width, 1000.0f});
        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(layout.fits, c.fits) << c.text << " in " << c.width;
    }
}

TEST(TextLayout, ASetSizeGivesWayDownToItsFloorOnlyWhenTheTextDoesNotFit) {
    TextStyle style;
    style.fontSize = 40;
    style.shrinkFloor = 24;
    // These widths serve as box widths below, each being just enough for the word at that size.
    const float at40 = TextLayout::MeasureLine("Gratismünzen", FontFace::Regular, 40).x;
    const float at30 = TextLayout::MeasureLine("Gratismünzen", FontFace::Regular, 30).x;
    const float at20 = TextLayout::MeasureLine("Gratismünzen", FontFace::Regular, 20).x;

    EXPECT_EQ(TextLayout::Make("Gratismünzen", style, {at40, 200.0f}).fontSize, 40);
    const TextLayout shrunk = TextLayout::Make("Gratismünzen", style, {at30, 200.0f});
    EXPECT_TRUE(shrunk.fits);
    // Size 30 is known to fit, so stopping any lower would be shrinking too far. A range is
    // checked because a size slightly above 30 might also fit once widths are rounded.
    EXPECT_GE(shrunk.fontSize, 30);
    EXPECT_LT(shrunk.fontSize, 40);
    // Below the floor it stays at the floor and says it does not fit.
    const TextLayout floor = TextLayout::Make("Gratismünzen", style, {at20, 200.0f});
    // The box suits size 20, but shrinking ends at 24, where the word is still too wide.
    EXPECT_EQ(floor.fontSize, 24);
    EXPECT_FALSE(floor.fits);
    // Too many lines for the box shrink it too; without a floor the size is kept.
    EXPECT_LT(TextLayout::Make("one two three four", style, {at40, 60.0f}).fontSize, 40);
    // A floor of 0 turns shrinking off, so the text keeps size 40 in the box that made it shrink
    // above.
    style.shrinkFloor = 0;
    EXPECT_EQ(TextLayout::Make("Gratismünzen", style, {at30, 200.0f}).fontSize, 40);
}

TEST(TextLayout, NewlinesBreakEvenWithoutWrappingAndEmptyTextHasNoLines) {
    TextStyle style;
    style.wrap = false;
    // With wrapping off, the 20-pixel width does not break the first line. Two newlines in a row
    // leave an empty line between them, which is kept and takes up height.
    TextLayout layout = TextLayout::Make("a fairly long first line\n\nthird", style, {20.0f, 20.0f});
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "a fairly long first line");
    EXPECT_EQ(layout.lines[1].text, "");
    EXPECT_EQ(layout.lines[2].text, "third");
    EXPECT_LT(layout.lines[0].y, layout.lines[2].y);
    EXPECT_FALSE(layout.fits);  // runs past a 20-pixel box

    TextLayout empty = TextLayout::Make("", style, {100.0f, 100.0f});
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.size, Vector2{});
}

TEST(TextLayout, PlacesTheTextByItsAlignment) {
    TextStyle style;
    style.fontSize = 24;
    const Vector2 box{300.0f, 200.0f};
    // The text's own size comes from a first layout, and the expected positions follow from it. If
    // the text were 40 wide, the centred x would be (300 - 40) / 2 = 130 and the right-aligned x
    // 260.
    const TextLayout probe = TextLayout::Make("Hi", style, box);
    const float w = probe.size.x;
    const float h = probe.size.y;
    struct Case {
        TextAnchor anchor;
        float x;
        float y;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (300 - w) / 2, 0},
        {TextAnchor::UpperRight, 300 - w, 0},
        {TextAnchor::MiddleLeft, 0, (200 - h) / 2},
        {TextAnchor::MiddleCenter, (300 - w) / 2, (200 - h) / 2},
        {TextAnchor::MiddleRight, 300 - w, (200 - h) / 2},
        {TextAnchor::LowerLeft, 0, 200 - h},
        {TextAnchor::LowerCenter, (300 - w) / 2, 200 - h},
        {TextAnchor::LowerRight, 300 - w, 200 - h},
    };
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        TextLayout layout = TextLayout::Make("Hi", style, box);
        ASSERT_EQ(layout.lines.size(), 1u);
        // The tolerance is just over half a pixel, so a position rounded to a whole pixel still
        // passes.
        EXPECT_NEAR(layout.lines[0].x, c.x, 0.51f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.lines[0].y, c.y, 0.51f) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits) {
    const std::string text = "Collect every sticker";
    TextStyle style;
    style.bestFit = true;
    style.minSize = 8;
    style.maxSize = 120;
    const Vector2 box{260.0f, 300.0f};  // room for two lines even at the largest size
    TextLayout fitted = TextLayout::Make(text, style, box);
    ASSERT_TRUE(fitted.fits);
    // Landing strictly between the limits shows that the box decided the size, and keeps the next
    // size up within the allowed range.
    ASSERT_GT(fitted.fontSize, style.minSize);
    ASSERT_LT(fitted.fontSize, style.maxSize);
    EXPECT_LE(fitted.size.x, box.x);
    EXPECT_LE(fitted.size.y, box.y);

    TextStyle fixed = style;
    fixed.bestFit = false;
    // Laying out at one size larger with best fit off must overflow; otherwise the search stopped
    // too early.
    fixed.fontSize = fitted.fontSize + 1;
    EXPECT_FALSE(TextLayout::Make(text, fixed, box).fits) << "a larger size fits too";

    // A box nothing fits in gets the smallest size, marked as overflowing.
    TextLayout tooSmall = TextLayout::Make(text, style, {10.0f, 4.0f});
    EXPECT_EQ(tooSmall.fontSize, style.minSize);
    EXPECT_FALSE(tooSmall.fits);
    // A short text in a big box stops at the largest size.
    EXPECT_EQ(TextLayout::Make("ok", style, {2000.0f, 2000.0f}).fontSize, style.maxSize);
}

TEST(TextLayout, ABoxOneLineTallKeepsItsTextOnOneSmallerLineBeforeWrapping) {
    const std::string title = "Pacotes de figurinhas";
    TextStyle style;
    style.face = FontFace::Bold;
    style.bestFit = true;
    style.minSize = 20;
    style.maxSize = 60;
    const Vector2 one = TextLayout::MeasureLine(title, FontFace::Bold, 60);
    // The ribbon has 1.3 times the height of a line at size 60, so one line fits in height and two
    // do not. Its width is 0.7 of the title's, so a single line fits at about 0.7 * 60 = 42; the
    // bound of 40 below leaves some slack.
    const Vector2 ribbon{one.x * 0.7f, one.y * 1.3f};

    const TextLayout set = TextLayout::Make(title, style, ribbon);
    EXPECT_TRUE(set.oneLineBox);
    EXPECT_TRUE(set.fits);
    ASSERT_EQ(set.lines.size(), 1u);
    EXPECT_GE(set.fontSize, 40);  // about 0.7 of the largest size, not half of it on two lines
    // A box tall enough for two lines wraps at the largest size as before.
    const TextLayout tall = TextLayout::Make(title, style, {ribbon.x, one.y * 2.5f});
    EXPECT_FALSE(tall.oneLineBox);
    EXPECT_EQ(tall.lines.size(), 2u);
    EXPECT_EQ(tall.fontSize, 60);
    // With no single line fitting even at the smallest size, it wraps after all.
    const TextLayout narrow = TextLayout::Make(title, style, {one.x * 0.25f, one.y * 1.3f});
    // The flag describes the box and not the result, so it stays true although the text wrapped.
    // One line at the smallest size, 20, needs about a third of the width measured at 60, and the
    // box offers a quarter.
    EXPECT_TRUE(narrow.oneLineBox);
    EXPECT_GT(narrow.lines.size(), 1u);
}

TEST(TextLayout, UsesTheBoldFaceWhenAsked) {
    // Both measurements share the text and size, so a difference in width can only come from the
    // face.
    const float regular = TextLayout::MeasureLine("Score 1234", FontFace::Regular, 40).x;
    const float bold = TextLayout::MeasureLine("Score 1234", FontFace::Bold, 40).x;
    EXPECT_GT(regular, 0.0f);
    EXPECT_GT(bold, regular);
}

TEST(Font, MissingFontsNameTheirPackageAndLeaveTextUndrawn) {
    // An existing but empty folder makes the font lookup fail even on machines that have the
    // fonts.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tw-no-fonts";
    std::filesystem::create_directories(empty);
    Font::SetSearchFolder(empty.string());
    // The previous setting is kept so it can be restored below instead of assuming logging was on.
    const bool wasQuiet = Log::SetQuiet(true);

    EXPECT_FALSE(Font::Available(FontFace::Regular));
    EXPECT_EQ(Font::Get(FontFace::Regular, 20), nullptr);
    EXPECT_NE(Font::MissingMessage(FontFace::Bold).find("fonts-dejavu-core"), std::string::npos);
    EXPECT_NE(Font::MissingMessage(FontFace::Bold).find("DejaVuSans-Bold.ttf"), std::string::npos);
    // Layout has to cope with a null font by giving no lines, since callers may lay text out
    // before knowing whether fonts exist.
    TextLayout layout = TextLayout::Make("score", TextStyle{}, {100.0f, 100.0f});
    EXPECT_TRUE(layout.lines.empty());

    Log::SetQuiet(wasQuiet);
    Font::SetSearchFolder({});
    std::filesystem::remove_all(empty);
    // Once the folder is reset the same request succeeds, so the earlier failure must not be
    // remembered. This needs the DejaVu fonts installed in the system folder named below.
    EXPECT_NE(Font::Get(FontFace::Regular, 20), nullptr);
    EXPECT_NE(Font::Path(FontFace::Bold).find("/usr/share/fonts/truetype/dejavu/"), std::string::npos);
}

}  // namespace
}  // namespace tw::test
