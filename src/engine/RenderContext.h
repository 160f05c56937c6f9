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
#include "engine/TextLayout.h"
#include "engine/TextureCache.h"
#include "engine/Vector2.h"

struct SDL_Renderer;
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

    // Renderer-internal.
    /// Starts a frame at `nowSeconds` (a clock that only moves forward): clears the clip stack.
    void BeginFrame(double nowSeconds);
    /// Frees textures and layouts that went unused for a few seconds; asserts that clips are balanced.
    void EndFrame();
    int cachedTextTextures() const { return static_cast<int>(m_textTextures.size()); }
    int cachedLayouts() const { return static_cast<int>(m_layouts.size()); }
    /// Text textures made since start-up (a cache miss each).
    std::uint64_t textTexturesMade() const { return m_textTexturesMade; }

private:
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

    /// Applies the top of the clip stack to the SDL renderer.
    void ApplyClip();
    /// Whether `rect` can be seen at all through the current clip.
    bool Visible(const RectF& rect) const;
    TextTexture* TextTextureFor(std::string_view text, FontFace face, int size);

    SDL_Renderer* m_renderer;
    int m_width;
    int m_height;
    double m_now = 0.0;
    double m_lastEviction = 0.0;
    TextureCache m_textures;
    std::vector<RectF> m_clips;
    std::unordered_map<std::string, TextTexture> m_textTextures;
    std::unordered_map<std::string, CachedLayout> m_layouts;
    std::string m_keyScratch;
    std::uint64_t m_textTexturesMade = 0;
};

}  // namespace tw
