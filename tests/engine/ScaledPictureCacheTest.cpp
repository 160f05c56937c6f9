#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/ScaledPictureCache.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

/// Soft gradients with a hard-edged stripe and, unless `opaque`, a transparent top: like the game's layers.
std::shared_ptr<const Bitmap> Layer(int w, int h, bool opaque, std::uint8_t hue) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(w, h, "layer"));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bitmap->At(x, y);
            p[0] = static_cast<std::uint8_t>(hue + x * 3);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = (x / 4) % 2 ? 230 : 40;
            p[3] = opaque || y > h / 3 ? 255 : static_cast<std::uint8_t>(y * 3 * 255 / h);
        }
    return bitmap;
}

ScaledPictureCache::Key KeyOf(const Bitmap& bitmap, int w, int h) {
    ScaledPictureCache::Key key;
    key.bitmapId = bitmap.id;
    key.srcW = bitmap.width;
    key.srcH = bitmap.height;
    key.width = w;
    key.height = h;
    return key;
}

TEST(ScaledPictureCache, KeepsOnlyWhatRepeatsAndFreesWhatGoesUndrawn) {
    const std::shared_ptr<const Bitmap> bitmap = Layer(40, 60, true, 10);
    ScaledPictureCache cache;
    const ScaledPictureCache::Key key = KeyOf(*bitmap, 400, 600);

    EXPECT_EQ(cache.Get(*bitmap, key, 0.0), nullptr) << "a first sight is drawn in part, not kept";
    cache.EndFrame(0.0);
    const ScaledPictureCache::Picture* picture = cache.Get(*bitmap, key, 0.1);
    ASSERT_NE(picture, nullptr) << "drawn the same way two frames running: kept";
    EXPECT_EQ(picture->surface->w, 400);
    EXPECT_EQ(picture->surface->h, 600);
    EXPECT_TRUE(picture->opaque);
    EXPECT_EQ(cache.bytesUsed(), 400u * 600u * 4u);
    cache.EndFrame(0.1);
    EXPECT_EQ(cache.Get(*bitmap, key, 0.2), picture);
    EXPECT_EQ(cache.picturesMade(), 1u);

    // A tween scaling the picture every frame keeps nothing.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(cache.Get(*bitmap, KeyOf(*bitmap, 100 + frame, 150 + frame), 0.2), nullptr);
        cache.EndFrame(0.2);
    }
    EXPECT_EQ(cache.size(), 1);

    // A crowd drawing one picture the same way within a frame: kept at its second draw.
    const ScaledPictureCache::Key crowd = KeyOf(*bitmap, 64, 96);
    EXPECT_EQ(cache.Get(*bitmap, crowd, 0.2), nullptr);
    EXPECT_NE(cache.Get(*bitmap, crowd, 0.2), nullptr);
    cache.EndFrame(0.2);
    EXPECT_EQ(cache.size(), 2);

    cache.Touch(key, 2.0);
    cache.EndFrame(4.0);
    EXPECT_EQ(cache.size(), 1) << "kept: touched by a frame not drawn again; gone: the crowd's, undrawn too long";
    cache.EndFrame(2.0 + ScaledPictureCache::kKeepSeconds + 0.5);
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.bytesUsed(), 0u);
}

// When the scene is replaced, what the new one did not draw goes at once rather than seconds later, on
// top of the new scene's own pictures.
TEST(ScaledPictureCache, DropsWhatWasNotDrawnSinceAMoment) {
    const std::shared_ptr<const Bitmap> bitmap = Layer(40, 60, true, 10);
    ScaledPictureCache cache;
    const ScaledPictureCache::Key old = KeyOf(*bitmap, 100, 150);
    const ScaledPictureCache::Key kept = KeyOf(*bitmap, 200, 300);
    for (double now : {0.0, 0.1}) {
        cache.Get(*bitmap, old, now);
        cache.Get(*bitmap, kept, now);
        cache.EndFrame(now);
    }
    ASSERT_EQ(cache.size(), 2);
    cache.Get(*bitmap, kept, 0.2);
    cache.EndFrame(0.2);
    cache.DropUnusedSince(0.2);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.bytesUsed(), 200u * 300u * 4u);
    EXPECT_NE(cache.Get(*bitmap, kept, 0.3), nullptr);
}

TEST(ScaledPictureCache, MakesOnlyThePartThatShows) {
    const std::shared_ptr<const Bitmap> bitmap = Layer(40, 60, false, 10);
    const ScaledPictureCache::Key key = KeyOf(*bitmap, 1200, 1800);
    // Three quarters of the picture lie beyond the screen's right and bottom edges.
    ScaledPictureCache::Picture part = ScaledPictureCache::MakePart(*bitmap, key, 0, 0, 600, 900);
    ASSERT_NE(part.surface, nullptr);
    EXPECT_EQ(part.surface->w, 600);
    EXPECT_EQ(part.surface->h, 900);
    EXPECT_FALSE(part.opaque);
    SDL_FreeSurface(part.surface);
    EXPECT_EQ(ScaledPictureCache::MakePart(*bitmap, key, 1300, 0, 100, 100).surface, nullptr) << "nothing shows";
}

/// Two offscreen screens of the same size over one scene: one draws through the picture cache, the other
/// with SDL's own scaling.
class PictureCacheVersusPlainScaling : public TestWorld, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override {
        TestWorld::TearDown();
        cached.reset();
        plain.reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    /// A match-like frame: an opaque sky stretched over the screen, a see-through hill crossing the edge,
    /// turned, tinted and mirrored sprites, an unscaled one, and an interface panel.
    void BuildScene() {
        Scene& scene = SceneManager::GetActiveScene();
        GameObject& eye = scene.Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().localPosition = {0, 0, -10};
        eye.AddComponent<Camera>().orthographicSize = 5.0f;
        const float aspect = static_cast<float>(GetParam().first) / GetParam().second;
        auto place = [&](const char* name, std::shared_ptr<const Bitmap> bitmap, float ppu, Vector3 at) -> SpriteRenderer& {
            GameObject& object = scene.Create(name);
            object.transform().localPosition = at;
            SpriteRenderer& sr = object.AddComponent<SpriteRenderer>();
            sr.sprite = Sprite::Create(std::move(bitmap), {}, {0.5f, 0.5f}, ppu);
            return sr;
        };
        // 10 world units tall whatever the shape; as wide as the screen.
        place("Sky", Layer(48, 80, true, 30), 8.0f, {0, 0, 0}).transform().localScale = {aspect * 10 * 8 / 48, 1, 1};
        SpriteRenderer& hill = place("Hill", Layer(64, 32, false, 120), 6.4f, {3.0f, -3.5f, 0});
        hill.sortingOrder = 1;
        SpriteRenderer& turned = place("Turned", Layer(24, 24, false, 200), 12.0f, {-1.0f, 1.5f, 0});
        turned.transform().localEulerAngles = {0, 0, 30};
        turned.sortingOrder = 2;
        SpriteRenderer& tinted = place("Tinted", Layer(20, 30, false, 90), 10.0f, {1.5f, 1.0f, 0});
        tinted.color = Color(1.0f, 0.6f, 0.3f, 0.8f);
        tinted.flipX = true;
        tinted.sortingOrder = 2;
        const float pixelsPerUnit = GetParam().second / 10.0f;
        place("Unscaled", Layer(16, 16, false, 60), pixelsPerUnit, {-2.0f, -1.0f, 0}).sortingOrder = 3;

        GameObject& ui = scene.Create("Canvas");
        RectTransform::Of(ui);
        ui.AddComponent<Canvas>();
        ui.AddComponent<CanvasScaler>();
        GameObject& panel = ui.CreateChild("Panel");
        RectTransform::Of(panel).SetSizeDelta({700, 300});
        RectTransform::Of(panel).SetAnchoredPosition({0, 500});
        Image& image = panel.AddComponent<Image>();
        image.sprite = Sprite::Create(Layer(30, 12, false, 160));
        image.color = Color(1, 1, 1, 0.9f);
    }

    std::unique_ptr<Renderer> cached;
    std::unique_ptr<Renderer> plain;
};

TEST_P(PictureCacheVersusPlainScaling, LooksTheSameWithinRounding) {
    const auto [width, height] = GetParam();
    cached = Renderer::CreateOffscreen(width, height);
    plain = Renderer::CreateOffscreen(width, height);
    ASSERT_TRUE(cached && plain);
    ASSERT_TRUE(cached->context().drawsThroughPictureCache());
    plain->context().SetSoftwareTarget(nullptr);
    cached->Install(engine());
    BuildScene();

    // The first frame draws first sights in part; the ones after blit the kept pictures.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first sight" : "kept pictures");
        // The view climbs, as in a match: the same pictures at new places.
        Camera::main()->transform().localPosition.y += 0.13f;
        Step();
        plain->RenderFrame();
        const Bitmap a = cached->Screenshot();
        const Bitmap b = plain->Screenshot();
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        double total = 0.0;
        std::size_t far = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 4)
            for (int c = 0; c < 3; ++c) {
                const int off = std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
                total += off;
                if (off > 48) ++far;
            }
        const double channels = static_cast<double>(a.pixels.size()) / 4 * 3;
        // Whole-pixel placement and the filters' own rounding: small on average, big only along edges.
        EXPECT_LT(total / channels, 1.0) << width << "x" << height;
        EXPECT_LT(far / channels, 0.003) << width << "x" << height;
    }
    EXPECT_GT(cached->context().scaledPictures().size(), 0);
    EXPECT_GT(cached->context().cachedPictureBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, PictureCacheVersusPlainScaling,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2160}, std::pair{1536, 2048},
                                           std::pair{1200, 2000}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace tw::test
