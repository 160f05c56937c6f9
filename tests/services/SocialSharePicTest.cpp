/*
 * Presses the share button's component in a headless engine with an offscreen renderer and checks
 * what the picture handed to the share sheet shows, by counting pixels of known colours. The
 * fixture draws four coloured elements, three of them listed for hiding; the tests press
 * ButtonShare, step frames, and then look at flags, files on disk and the message. Picture turns
 * both a live screenshot and the written PNG into the same list of colours, so the two can be
 * compared. The share sheet, log quietness and screen size outlive a test, so TearDown sets them
 * back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ShareSheet.h"
#include "services/SocialSharePic.h"
#include "support/FileBytes.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

// These four differ from one another by a full 255 in at least one channel (red and yellow only in
// green), so with Count's default tolerance a pixel can match only one of them.
constexpr Color kRed = Color::Hex(0xFF0000);
constexpr Color kGreen = Color::Hex(0x00FF00);
constexpr Color kMagenta = Color::Hex(0xFF00FF);
constexpr Color kYellow = Color::Hex(0xFFFF00);

struct Rgb {
    int r, g, b;
};

/// Pixel colours of a picture, whatever its pixel format.
class Picture {
public:
    // Fills the pixels only; width, height and bytesPerPixel stay 0, so a picture made here is
    // good for Count but not for size checks.
    static Picture FromBitmap(const Bitmap& bitmap) {
        Picture picture;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) {
                const std::uint8_t* p = bitmap.At(x, y);
                picture.pixels.push_back({p[0], p[1], p[2]});
            }
        return picture;
    }

    /// The PNG read back from disk; `bytesPerPixel` tells whether an alpha channel was written.
    static Picture FromPng(const std::string& path) {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        // A missing or unreadable file gives an empty picture, so the caller's size check fails
        // instead of the test crashing.
        if (!loaded) return picture;
        // Must be read before the conversion below, after which a pixel has four bytes whatever
        // the file held.
        picture.bytesPerPixel = loaded->format->BytesPerPixel;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return picture;
        picture.width = rgba->w;
        picture.height = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are found by pitch, not by width times 4, because SDL may pad them.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                picture.pixels.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
        }
        SDL_FreeSurface(rgba);
        return picture;
    }

    // The tolerance is inclusive and applies to each channel alone: with 8, (247, 8, 0) still
    // counts as red and (246, 0, 0) does not. Blended edge pixels therefore mostly drop out of the
    // count.
    int Count(Color colour, int tolerance = 8) const {
        const Rgb want{Color::Byte(colour.r), Color::Byte(colour.g), Color::Byte(colour.b)};
        int count = 0;
        for (const Rgb& p : pixels)
            if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                std::abs(p.b - want.b) <= tolerance)
                ++count;
        return count;
    }

    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::vector<Rgb> pixels;
};

/// A 216 x 384 offscreen screen (a fifth of the reference resolution) showing a canvas with four
/// elements: a red image, a green label and a magenta label, all listed for hiding, and a yellow
/// image that stays. The share button's component sits on its own object.
class SocialSharePicTest : public TestWorld {
protected:
    void SetUp() override {
        // Comes first because dataDir() and engine() below use what it creates.
        TestWorld::SetUp();
        m_wasQuiet = Log::SetQuiet(true);
        ShareSheet::SetPicturesFolder(dataDir() + "/Pictures");
        ShareSheet::ClearLastShared();
        renderer = Renderer::CreateOffscreen(216, 384);
        ASSERT_NE(renderer, nullptr);
        renderer->Install(engine());

        Scene& scene = SceneManager::GetActiveScene();
        GameObject& canvas = scene.Create("Canvas");
        RectTransform::Of(canvas);
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();

        // Centres 500 apart and widths of 400 leave 100 units between the red and yellow squares,
        // so neither covers the other's pixels.
        logo = &MakeElement(canvas, "Logo", {-250, 500}, {400, 400}).AddComponent<Image>();
        logo->color = kRed;
        kept = &MakeElement(canvas, "Kept", {250, 500}, {400, 400}).AddComponent<Image>();
        kept->color = kYellow;
        score = &MakeLabel(canvas, "Score", {0, 0}, kGreen);
        caption = &MakeLabel(canvas, "Caption", {0, -500}, kMagenta);

        // Kept outside the canvas, so a test can switch this object off without switching off the
        // elements themselves.
        share = &scene.Create("Share").AddComponent<SocialSharePic>();
        share->imagesToDisable = {Ref<Image>(logo)};
        share->textsToDisable = {Ref<Text>(score)};
        share->textsToDisableUI = {Ref<Text>(caption)};
        share->hiScoreLocalizationId = "share_record";
        share->normalMatchLocalizationId = "share_normal";
        // Counts the calls so that a test can tell how often a message was fetched. An unknown key
        // comes back with a "?" in front, which makes a wrong id visible in the shared message.
        share->lookUpText = [this](const std::string& key) {
            ++lookUps;
            auto found = texts.find(key);
            return found != texts.end() ? found->second : "?" + key;
        };
    }
    void TearDown() override {
        // The engine goes first, while the renderer installed in it still exists. dataDir() must
        // not be used after this, since the folder object is gone too.
        TestWorld::TearDown();
        renderer.reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        ShareSheet::SetPicturesFolder({});
        ShareSheet::ClearLastShared();
        Log::SetQuiet(m_wasQuiet);
    }

    GameObject& MakeElement(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& object = parent.CreateChild(name);
        RectTransform& rt = RectTransform::Of(object);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return object;
    }

    Text& MakeLabel(GameObject& parent, const std::string& name, Vector2 position, Color colour) {
        Text& label = MakeElement(parent, name, position, {1000, 400}).AddComponent<Text>();
        // At a fifth of the reference size these digits are about 60 pixels high, so their bold
        // strokes hold enough fully covered pixels for Count to find.
        label.text = "8888";
        label.fontSize = 300;
        label.fontStyle = FontStyle::Bold;
        label.alignment = TextAnchor::MiddleCenter;
        label.color = colour;
        return label;
    }

    /// Steps until the share sheet has been handed something (at most a second); true when it was.
    bool StepUntilShared() {
        // 60 frames of 1/60 s make the second. A result left from an earlier share would end the
        // wait after one frame, so call ClearLastShared before waiting again.
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            if (ShareSheet::LastShared()) return true;
        }
        return false;
    }

    std::vector<std::string> PicturesShared() const {
        std::vector<std::string> names;
        // With an error code, a Pictures folder that does not exist gives an empty list instead of
        // an exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Pictures", ec))
            names.push_back(entry.path().string());
        return names;
    }

    std::string CapturePath() const { return Platform::CacheFolder() + "/sharedImg.png"; }

    std::unique_ptr<Renderer> renderer;
    // Plain pointers to components that belong to their game objects; they dangle once the object
    // is destroyed.
    Image* logo = nullptr;
    Image* kept = nullptr;
    Text* score = nullptr;
    Text* caption = nullptr;
    SocialSharePic* share = nullptr;
    std::map<std::string, std::string> texts{{"share_record", "New record on Tarnwhistle!"},
                                             {"share_normal", "I climbed Tarnwhistle!"}};
    int lookUps = 0;

private:
    bool m_wasQuiet = false;
};

TEST_F(SocialSharePicTest, TheCaptureLeavesOutTheListedElementsWhichComeBackRightAfter) {
    Step();
    const Picture before = Picture::FromBitmap(renderer->Screenshot());
    // Without these minimum counts, the zero counts after the share would also pass if nothing had
    // ever been drawn.
    ASSERT_GT(before.Count(kRed), 100) << "the fixture must draw every element before the share";
    ASSERT_GT(before.Count(kGreen), 50);
    ASSERT_GT(before.Count(kMagenta), 50);
    ASSERT_GT(before.Count(kYellow), 100);

    share->ButtonShare();
    // No frame has run since the press, so hiding must happen inside ButtonShare itself.
    EXPECT_TRUE(share->isSharing);
    EXPECT_FALSE(logo->enabled());
    EXPECT_FALSE(score->enabled());
    EXPECT_FALSE(caption->enabled());
    ASSERT_TRUE(StepUntilShared());

    // The frame in which the sheet opened ends with everything shown again.
    EXPECT_FALSE(share->isSharing);
    EXPECT_TRUE(logo->enabled());
    EXPECT_TRUE(score->enabled());
    EXPECT_TRUE(caption->enabled());

    const Picture capture = Picture::FromPng(CapturePath());
    ASSERT_EQ(capture.width, 216);
    ASSERT_EQ(capture.height, 384);
    EXPECT_EQ(capture.bytesPerPixel, 3) << "the capture is written without an alpha channel";
    EXPECT_EQ(capture.Count(kRed), 0);
    EXPECT_EQ(capture.Count(kGreen), 0);
    EXPECT_EQ(capture.Count(kMagenta), 0);
    // Equality is exact: the capture has the screen's size, and hiding the others must not alter
    // the element that stays.
    EXPECT_EQ(capture.Count(kYellow), before.Count(kYellow));

    const auto shared = ShareSheet::LastShared();
    EXPECT_EQ(shared->subject, "Tarnwhistle");
    EXPECT_EQ(shared->message, "I climbed Tarnwhistle!");
    const auto pictures = PicturesShared();
    // Asserted, because the next lines index the first entry.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], shared->picture);
    // Two unreadable files would compare equal as empty optionals, but the size checks above have
    // already shown that the capture can be read.
    EXPECT_EQ(ReadFileBytes(pictures[0]), ReadFileBytes(CapturePath()));

    // The flags alone do not prove that the elements are drawn again, so one more frame is
    // rendered and its red pixels counted.
    Step();
    EXPECT_EQ(Picture::FromBitmap(renderer->Screenshot()).Count(kRed), before.Count(kRed));
}

TEST_F(SocialSharePicTest, APressWhileSharingDoesNothing) {
    share->ButtonShare();
    Step();
    // Changing the flag between the presses makes a wrongly accepted second press show up as the
    // record message.
    share->SetHiScore(true);
    share->ButtonShare();
    EXPECT_EQ(share->message, "I climbed Tarnwhistle!");
    ASSERT_TRUE(StepUntilShared());
    // Another 30 frames give a second share, if one had been started, time to appear before the
    // counts are checked.
    StepSeconds(0.5f);
    EXPECT_EQ(lookUps, 1);
    EXPECT_EQ(PicturesShared().size(), 1u);
    EXPECT_EQ(ShareSheet::LastShared()->message, "I climbed Tarnwhistle!");

    // Once the sheet has opened the button works again.
    ShareSheet::ClearLastShared();
    // The flag set during the first share is still on, so this press picks the record message.
    share->ButtonShare();
    ASSERT_TRUE(StepUntilShared());
    EXPECT_EQ(ShareSheet::LastShared()->message, "New record on Tarnwhistle!");
    EXPECT_EQ(PicturesShared().size(), 2u);
}

TEST_F(SocialSharePicTest, TheMessageFollowsTheHighScoreFlag) {
    struct Case {
        bool hiscore;
        const char* message;
    };
    for (const Case c : {Case{false, "I climbed Tarnwhistle!"}, Case{true, "New record on Tarnwhistle!"}}) {
        ShareSheet::ClearLastShared();
        share->SetHiScore(c.hiscore);
        share->ButtonShare();
        ASSERT_TRUE(StepUntilShared()) << c.hiscore;
        EXPECT_EQ(ShareSheet::LastShared()->message, c.message);
    }
}

TEST_F(SocialSharePicTest, WithoutARendererNothingIsSharedAndTheButtonWorksAgain) {
    renderer.reset();
    share->ButtonShare();
    // No share is expected here, so the test waits a fixed 30 frames instead of using
    // StepUntilShared.
    StepSeconds(0.5f);

    EXPECT_FALSE(ShareSheet::LastShared().has_value());
    EXPECT_FALSE(std::filesystem::exists(CapturePath()));
    // A failed capture must end the share as well, or the elements would stay hidden and later
    // presses would be ignored.
    EXPECT_FALSE(share->isSharing);
    EXPECT_TRUE(logo->enabled());
    EXPECT_TRUE(caption->enabled());
}

TEST_F(SocialSharePicTest, SwitchingTheButtonOffMidShareShowsTheElementsAgain) {
    share->ButtonShare();
    share->gameObject().SetActive(false);
    // Checked before any frame runs: switching the object off must itself end the share and
    // restore the elements.
    EXPECT_FALSE(share->isSharing);
    EXPECT_TRUE(logo->enabled());
    // Runs on to show that the abandoned share does not finish later.
    StepSeconds(0.5f);
    EXPECT_FALSE(ShareSheet::LastShared().has_value());
    EXPECT_TRUE(score->enabled());

    // A listed element that is gone by the time of the capture is skipped.
    share->gameObject().SetActive(true);
    share->ButtonShare();
    // Destroyed after the press but before a frame has run, so the share has already hidden the
    // label when it disappears.
    Destroy(caption->gameObject());
    caption = nullptr;
    ASSERT_TRUE(StepUntilShared());
    EXPECT_TRUE(logo->enabled());
    EXPECT_FALSE(share->isSharing);
}

}  // namespace
}  // namespace tw::test
