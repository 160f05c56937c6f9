// What drawing costs the player: one Showcase frame drawn in software at 1080 x 1920, one frame of a
// busy scene (500 sprites, 100 interface elements), and the memory the generated art and sound take.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/CharacterArt.h"
#include "content/GameData.h"
#include "content/SoundSynth.h"
#include "engine/AudioBackend.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "frontend/InfiniteRotation.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"

namespace {

using namespace tw;

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

/// The Showcase as a launch opens it, drawn offscreen; the scene runs a second first so that every
/// texture is made and the title has landed.
void BM_RenderShowcaseFrame(benchmark::State& state) {
    std::unique_ptr<Renderer> renderer = bench::OffscreenOrSkip(state, kScreenWidth, kScreenHeight);
    // OffscreenOrSkip has already marked the run as skipped when the renderer is null, so
    // returning here is enough.
    if (!renderer) return;
    {
        // The inner block destroys the engine while the renderer installed on it still exists; the
        // reset below the block then frees the renderer.
        Engine engine(Engine::Options{.headless = true});
        EventSystem::Reset();
        RegisterScenes();
        BuildPersistentObjects(SceneManager::PersistentScene());
        SceneManager::LoadScene("Showcase");
        renderer->Install(engine);
        // The renderer is installed during these 60 frames, so pictures made on first use are paid
        // for before the clock starts.
        engine.RunFrames(60);
        // The scene goes on moving; only the drawing is timed.
        engine.SetRenderer({});
        // Each pass first steps the scene with no renderer attached, then times one direct
        // RenderFrame call, so scripts and layout stay out of the figure.
        for (auto _ : state) {
            engine.RunFrame();
            const auto start = std::chrono::steady_clock::now();
            renderer->RenderFrame();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // Read once after the loop: the count belongs to the last frame drawn and is not an
        // average over the passes.
        state.counters["sprites"] = renderer->spritesDrawnLastFrame();
    }
    renderer.reset();
}
// UseManualTime makes the report use the SetIterationTime values; without it the untimed RunFrame
// of each pass would count as well.
BENCHMARK(BM_RenderShowcaseFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A scene as busy as a long match: 500 turning sprites and a canvas of 50 images and 50 labels. With
/// the argument 1 the frame is also drawn at 1080 x 1920 in software.
void BM_FrameUpdate500Sprites100Elements(benchmark::State& state) {
    // The argument decides only whether the renderer is installed. The renderer is created either
    // way, so where none can be made both variants are skipped.
    const bool draw = state.range(0) != 0;
    std::unique_ptr<Renderer> renderer = bench::OffscreenOrSkip(state, kScreenWidth, kScreenHeight);
    if (!renderer) return;
    {
        Engine engine(Engine::Options{.headless = true});
        EventSystem::Reset();
        if (draw) renderer->Install(engine);
        // No scene is loaded here: the objects below are built by hand in the scene the new engine
        // has active, so the load stays fixed at 500 sprites and 100 elements.
        Scene& scene = SceneManager::GetActiveScene();

        GameObject& eye = scene.Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
        eye.AddComponent<Camera>().orthographicSize = 5.0f;

        ArtCache& art = ArtCache::Shared();
        // The two sprites are created once and shared by all 500 renderers, so picture creation
        // does not grow with the crowd.
        const std::shared_ptr<const Sprite> coin =
            Sprite::Create(art.PickupPicture(Pickup::Coin), {}, {0.5f, 0.5f}, 400.0f);
        const std::shared_ptr<const Sprite> clock =
            Sprite::Create(art.PickupPicture(Pickup::Clock), {}, {0.5f, 0.5f}, 400.0f);
        GameObject& crowd = scene.Create("Crowd");
        for (int i = 0; i < 500; ++i) {
            GameObject& one = crowd.CreateChild("Sprite " + std::to_string(i));
            // A grid of 25 columns and 20 rows, filled row by row. Sprite 0 sits at (-2.5, -4.5);
            // sprite 499 is column 24, row 19, at (2.54, 4.05).
            one.transform().localPosition = {-2.5f + (i % 25) * 0.21f, -4.5f + (i / 25) * 0.45f, 0.0f};
            auto& sr = one.AddComponent<SpriteRenderer>();
            // Every third sprite is a clock, 167 against 333 coins, while the sorting order cycles
            // through 0 to 3. As 3 and 4 share no factor, both pictures occur in all four orders.
            sr.sprite = i % 3 == 0 ? clock : coin;
            sr.sortingOrder = i % 4;
            one.AddComponent<InfiniteRotation>().rotationSpeed = 2.0f;
        }

        GameObject& canvas = scene.Create("Canvas");
        RectTransform::Of(canvas);
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        const std::shared_ptr<const Sprite> button = Sprite::Create(art.Button(ButtonColor::blue));
        for (int i = 0; i < 50; ++i) {
            GameObject& cell = canvas.CreateChild("Cell " + std::to_string(i));
            RectTransform& rt = RectTransform::Of(cell);
            rt.SetSizeDelta({180.0f, 72.0f});
            // Five columns and ten rows: cell 0 is at (-400, -800), cell 49 at (400, 730). A cell
            // of 180 x 72 on a pitch of 200 x 170 leaves gaps of 20 and 98, so cells do not
            // overlap.
            rt.SetAnchoredPosition({-400.0f + (i % 5) * 200.0f, -800.0f + (i / 5) * 170.0f});
            cell.AddComponent<Image>().sprite = button;
            GameObject& caption = cell.CreateChild("Caption");
            RectTransform& captionRect = RectTransform::Of(caption);
            // Anchors on opposite corners with a zero size delta stretch the caption over its
            // whole cell, so it follows the cell's size.
            captionRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            captionRect.SetSizeDelta({0.0f, 0.0f});
            auto& text = caption.AddComponent<Text>();
            // Each label differs, from "Score 0" to "Score 833", so no two captions have the same
            // string to lay out.
            text.text = "Score " + std::to_string(i * 17);
            text.fontSize = 30;
            text.alignment = TextAnchor::MiddleCenter;
        }
        // Ten frames run before the loop so that first-frame work is not timed.
        engine.RunFrames(10);
        // The whole frame is timed here, unlike the Showcase benchmark: updates and layout, plus
        // the drawing when the argument is 1.
        for (auto _ : state) engine.RunFrame();
    }
    renderer.reset();
}
// Registered as drawn:0 and drawn:1; the difference between the two figures is roughly what the
// drawing adds.
BENCHMARK(BM_FrameUpdate500Sprites100Elements)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("drawn")
    ->Unit(benchmark::kMillisecond);

/// Every generated picture of the game (the roster's stickers, backgrounds and frames, every theme,
/// the pickups and the interface pieces) plus every sound, in bytes of pixels and samples.
void BM_GeneratedContentMemory(benchmark::State& state) {
    const auto roster = GameData::LoadCharacters(AssetPath("data/characters.json"));
    const auto themes = GameData::LoadThemes(AssetPath("data/level_themes.json"));
    // Both files must load before the loop, since the loop dereferences both values without a
    // further check.
    if (!roster || !themes) {
        state.SkipWithError("the game data cannot be read");
        return;
    }
    // Kept outside the loop because the cache they describe dies at the end of each pass.
    std::size_t artBytes = 0;
    std::size_t pictures = 0;
    for (auto _ : state) {
        // A local cache rather than ArtCache::Shared(), so pictures left by other benchmarks do
        // not enter the total. The calls below drop their results; the cache's own totals are what
        // count.
        ArtCache cache;
        for (const CharacterData& c : roster.value->characters) {
            cache.Sticker(c);
            cache.StickerBackground(c);
            cache.Behind(c);
            cache.ShapePicture(c.shape);
            for (int f = 0; f < CharacterArt::kFrameCount; ++f) cache.Frame(c, f);
        }
        for (const ThemeData& t : *themes.value) {
            // The enum loops run from 0 through a named last value, which needs contiguous
            // enumerators. One added after that name would be left out of the total until the
            // bound is moved.
            for (int s = 0; s <= static_cast<int>(StepSprite::UpObstacle); ++s)
                cache.Step(t, static_cast<StepSprite>(s));
            for (int l = 0; l <= static_cast<int>(BackgroundLayer::Background1); ++l)
                cache.Layer(t, static_cast<BackgroundLayer>(l));
            for (const DecorationData& d : t.backgroundObjects) cache.Decoration(t, d.kind);
        }
        for (int p = 0; p <= static_cast<int>(Pickup::ScoreFlag); ++p)
            cache.PickupPicture(static_cast<Pickup>(p));
        for (int b = 0; b <= static_cast<int>(ButtonColor::grey); ++b) {
            cache.Button(static_cast<ButtonColor>(b));
            cache.RoundButton(static_cast<ButtonColor>(b));
        }
        for (int i = 0; i <= static_cast<int>(Icon::lock); ++i) cache.IconGlyph(static_cast<Icon>(i));
        cache.Panel();
        cache.TimeBarFrame();
        cache.TimeBarFill();
        cache.TimeBarStripes();
        cache.Banner();
        // Sounds are made once per run and kept, so only the first pass pays for them.
        for (int e = 0; e < SoundSynth::kEffectCount; ++e) SoundSynth::Effect(static_cast<SoundEffect>(e));
        for (int m = 0; m < SoundSynth::kMusicCount; ++m) SoundSynth::Music(static_cast<MusicLoop>(m));
        artBytes = cache.BytesUsed();
        pictures = cache.Count();
    }
    // A megabyte is 1024 x 1024 bytes here, so 8,388,608 bytes read as 8.0. Being a double, it
    // also keeps the divisions below from truncating.
    constexpr double kMegabyte = 1024.0 * 1024.0;
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["art_MB"] = artBytes / kMegabyte;
    state.counters["sound_MB"] = SoundSynth::CachedBytes() / kMegabyte;
    state.counters["total_MB"] = (artBytes + SoundSynth::CachedBytes()) / kMegabyte;
}
// One pass is enough, as the counters are the result.
BENCHMARK(BM_GeneratedContentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef TW_BENCH_ALL
// Left out when TW_BENCH_ALL is defined, so that these benchmarks can be linked into a program
// with its own main.
int main(int argc, char** argv) {
    return tw::bench::RunBenchmarks(argc, argv, "render_bench",
                                    [] { tw::AudioBackend::InstallDefault(true); });
}
#endif
