#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Bitmap.h"
#include "engine/Color.h"
#include "engine/RectF.h"
#include "engine/ScaledPictureCache.h"
#include "engine/TextLayout.h"
#include "engine/TextureCache.h"
#include "engine/Vector2.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tw {

struct Sprite;

/// What drawing code gets during a frame: the simulated screen's size and calls that draw on it.
///
/// Coordinates are pixels of the simulated screen, top-left origin, y down. Textures of bitmaps and of
/// text lines (by text, face and size; colour and alpha are applied when drawing) are made once and
/// kept while they are drawn; ones not drawn for a few seconds are freed.
/// Without an SDL renderer (the size-only constructor) nothing is drawn, but clipping, layout and
/// measuring still work; the draw calls are virtual so a test can record them.
///
/// The draw calls of a frame are collected and carried out at EndFrame, and only when they differ from
/// the last frame drawn: a still scene costs the walk of its objects and nothing more. On a software
/// target pictures are drawn through a ScaledPictureCache, as blits.
class RenderContext {
public:
    /// Seconds a text texture or layout stays cached without being drawn.
    static constexpr double kTextKeepSeconds = 3.0;

    RenderContext(SDL_Renderer* renderer, int width, int height);
    RenderContext(int width, int height) : RenderContext(nullptr, width, height) {}
    virtual ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Vector2 screenSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }

    /// Draws `source` (bitmap pixels, top-left origin; empty: the whole bitmap) into `dest`, tinted
    /// (alpha included), rotated by `angleDegrees` counter-clockwise as seen on screen about `pivot`
    /// (pixels from the top-left of `dest`), mirrored by the flips (within `dest`, before rotating).
    virtual void DrawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& dest,
                            Color tint = Color::white(), float angleDegrees = 0.0f, Vector2 pivot = {},
                            bool flipX = false, bool flipY = false);
    /// Keeps `bitmap` alive until this frame is drawn: draw calls are carried out at EndFrame, so a
    /// bitmap made for one call (a blurred copy) must outlive the call.
    void HoldUntilDrawn(std::shared_ptr<const Bitmap> bitmap);
    /// The sprite's region stretched over `dest`.
    void DrawSprite(const Sprite& sprite, const RectF& dest, Color tint = Color::white());
    /// A solid rectangle (alpha blended).
    virtual void FillRect(const RectF& rect, Color color);

    /// Limits drawing to `rect` intersected with the current clip, until the matching PopClip.
    virtual void PushClip(const RectF& rect);
    virtual void PopClip();
    /// The current clip: the whole screen when none is pushed.
    RectF clip() const;
    int clipDepth() const { return static_cast<int>(m_clips.size()); }

    /// Draws laid-out lines in `rect` (line positions are relative to its top-left corner).
    virtual void DrawText(const TextLayout& layout, const RectF& rect, Color color);
    /// Lays the text out in `rect` (cached) and draws it.
    void DrawText(std::string_view text, const TextStyle& style, const RectF& rect, Color color);
    /// The layout of `text` in a box of `box` pixels, cached by text, style and box (the reference
    /// stays valid until the end of the frame).
    const TextLayout& LayoutText(std::string_view text, const TextStyle& style, Vector2 box);
    /// The size the text takes when laid out in a box `box` wide and tall (see TextLayout::size).
    Vector2 MeasureText(std::string_view text, const TextStyle& style, Vector2 box);

    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    TextureCache& textures() { return m_textures; }
    ScaledPictureCache& scaledPictures() { return m_scaled; }

    // Renderer-internal.
    /// Starts a frame at `nowSeconds` (a clock that only moves forward): clears the clip stack.
    void BeginFrame(double nowSeconds);
    /// Fills the whole screen, clip or not (the first call of a frame).
    void Clear(Color color);
    /// Draws the frame's calls unless they are the same as the last frame drawn (then the target keeps
    /// that picture); frees textures and layouts that went unused for a few seconds; asserts that clips
    /// are balanced. True when it drew.
    bool EndFrame();
    /// The scene on show was replaced: once the new one has been drawn, the pre-scaled pictures it did not
    /// draw go (those of the scene that went), rather than a few seconds later on top of the new ones.
    void SceneReplaced() { m_framesToSceneTrim = kSceneTrimFrames; }
    /// The next frame is drawn whatever it holds (the target's picture was lost or replaced).
    void Invalidate() { m_mustDraw = true; }
    /// Draws pictures straight onto `surface`, the software renderer's target, through the picture cache;
    /// nullptr draws every picture through SDL's renderer (plain scaling).
    void SetSoftwareTarget(SDL_Surface* surface);
    bool drawsThroughPictureCache() const { return m_surface != nullptr; }
    /// Frames drawn and frames skipped as the same as the last one, since start-up.
    std::uint64_t framesDrawn() const { return m_framesDrawn; }
    std::uint64_t framesSkipped() const { return m_framesSkipped; }
    /// Bytes of pixels the caches of this context hold (textures, pre-scaled pictures).
    std::size_t cachedPictureBytes() const;
    /// A picture of the last frame drawn, as the software path places it.
    struct PlacedPicture {
        const Bitmap* bitmap = nullptr;
        ScaledPictureCache::Key key;
        int left = 0;
        int top = 0;
        std::uint8_t alpha = 255;
    };
    /// The pictures of the last frame drawn, in order; their bitmaps live as long as the objects that
    /// drew them. What a benchmark blits unscaled as the floor of a frame's cost.
    std::vector<PlacedPicture> LastFramePictures() const;
    int cachedTextTextures() const { return static_cast<int>(m_textTextures.size()); }
    int cachedLayouts() const { return static_cast<int>(m_layouts.size()); }
    /// Text textures made since start-up (a cache miss each).
    std::uint64_t textTexturesMade() const { return m_textTexturesMade; }

private:
    /// One draw call of a frame, kept until the next frame is compared with it.
    struct Command {
        enum class Kind : std::uint8_t { Clear, Picture, Fill, Text, Clip };
        Kind kind = Kind::Fill;
        /// Valid during its own frame only; frames are compared by `bitmapId`.
        const Bitmap* bitmap = nullptr;
        std::uint64_t bitmapId = 0;
        RectF source;
        RectF dest;  ///< Clip: the clip
        bool unclipped = false;  ///< Clip: back to the whole screen
        Color color;
        float angle = 0.0f;
        Vector2 pivot;
        bool flipX = false;
        bool flipY = false;
        FontFace face = FontFace::Regular;
        int fontSize = 0;
        std::string text;

        bool SameAs(const Command& o) const {
            return kind == o.kind && bitmapId == o.bitmapId && source == o.source && dest == o.dest &&
                   color == o.color && angle == o.angle && pivot.x == o.pivot.x && pivot.y == o.pivot.y &&
                   flipX == o.flipX && flipY == o.flipY && unclipped == o.unclipped && face == o.face &&
                   fontSize == o.fontSize && text == o.text;
        }
    };
    /// A bitmap seen as a surface, without copying its pixels.
    struct BitmapSurface {
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        double lastUsed = 0.0;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        double lastUsed = 0.0;
    };
    struct CachedLayout {
        TextLayout layout;
        double lastUsed = 0.0;
    };

    /// Records the top of the clip stack as the clip of the calls that follow.
    void ApplyClip();
    void Record(Command command);
    bool SameAsLastDrawn() const;
    void Replay();
    /// Keeps the caches of a frame that was not drawn again from going stale.
    void TouchCaches();
    void DrawPictureNow(const Command& command);
    void DrawPictureThroughCache(const Command& command);
    void DrawTextNow(const Command& command);
    BitmapSurface* SurfaceOf(const Bitmap& bitmap);
    /// Whether `rect` can be seen at all through the current clip.
    bool Visible(const RectF& rect) const;
    TextTexture* TextTextureFor(std::string_view text, FontFace face, int size);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface = nullptr;
    int m_width;
    int m_height;
    double m_now = 0.0;
    double m_lastEviction = 0.0;
    /// Frames after the new scene's first before the trim: its entrance has put everything it shows on.
    static constexpr int kSceneTrimFrames = 2;
    int m_framesToSceneTrim = 0;
    TextureCache m_textures;
    ScaledPictureCache m_scaled;
    std::unordered_map<std::uint64_t, BitmapSurface> m_bitmapSurfaces;
    std::vector<RectF> m_clips;
    std::vector<Command> m_commands;
    std::vector<Command> m_lastDrawn;
    std::vector<std::shared_ptr<const Bitmap>> m_held;
    bool m_mustDraw = true;
    /// The clip of the call being carried out, for blits past SDL's renderer; w < 0: none.
    RectF m_drawClip{0, 0, -1, -1};
    std::uint64_t m_framesDrawn = 0;
    std::uint64_t m_framesSkipped = 0;
    std::unordered_map<std::string, TextTexture> m_textTextures;
    std::unordered_map<std::string, CachedLayout> m_layouts;
    std::string m_keyScratch;
    std::uint64_t m_textTexturesMade = 0;
};

}  // namespace tw
