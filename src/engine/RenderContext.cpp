#include "engine/RenderContext.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace tw {
namespace {

// Walking the caches for old entries once a second is plenty.
constexpr double kEvictInterval = 1.0;

SDL_Rect PixelRect(const RectF& r) {
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    const int right = static_cast<int>(std::lround(r.xMax()));
    const int bottom = static_cast<int>(std::lround(r.yMax()));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

template <class T>
void AppendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : m_renderer(renderer), m_width(width), m_height(height), m_textures(renderer) {
    TW_ASSERT(width > 0 && height > 0, "RenderContext needs a screen size of at least 1x1 pixels");
}

RenderContext::~RenderContext() {
    for (auto& [key, entry] : m_textTextures) SDL_DestroyTexture(entry.texture);
}

void RenderContext::BeginFrame(double nowSeconds) {
    m_now = nowSeconds;
    m_clips.clear();
    ApplyClip();
}

void RenderContext::EndFrame() {
    TW_ASSERT(m_clips.empty(), "a PushClip() had no matching PopClip() during the frame");
    if (m_now - m_lastEviction < kEvictInterval) return;
    m_lastEviction = m_now;
    m_textures.Evict(m_now);
    for (auto it = m_textTextures.begin(); it != m_textTextures.end();) {
        if (m_now - it->second.lastUsed > kTextKeepSeconds) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textTextures.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_layouts, [&](const auto& entry) { return m_now - entry.second.lastUsed > kTextKeepSeconds; });
}

RectF RenderContext::clip() const {
    if (m_clips.empty()) return {0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height)};
    return m_clips.back();
}

void RenderContext::PushClip(const RectF& rect) {
    m_clips.push_back(RectF::Intersect(rect, clip()));
    ApplyClip();
}

void RenderContext::PopClip() {
    TW_ASSERT(!m_clips.empty(), "PopClip() without a PushClip()");
    m_clips.pop_back();
    ApplyClip();
}

void RenderContext::ApplyClip() {
    if (!m_renderer) return;
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect r = PixelRect(m_clips.back());
    SDL_RenderSetClipRect(m_renderer, &r);
}

bool RenderContext::Visible(const RectF& rect) const {
    const RectF seen = RectF::Intersect(rect, clip());
    return !seen.empty();
}

void RenderContext::DrawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& dest, Color tint,
                               float angleDegrees, Vector2 pivot, bool flipX, bool flipY) {
    if (!m_renderer || tint.a <= 0.0f || dest.w <= 0.0f || dest.h <= 0.0f) return;
    RectF bounds = dest;
    if (angleDegrees != 0.0f) {
        // Whatever the angle, the picture stays within the circle about the pivot through its farthest corner.
        const float dx = std::max(pivot.x, dest.w - pivot.x);
        const float dy = std::max(pivot.y, dest.h - pivot.y);
        const float radius = std::sqrt(dx * dx + dy * dy);
        bounds = {dest.x + pivot.x - radius, dest.y + pivot.y - radius, radius * 2.0f, radius * 2.0f};
    }
    if (!Visible(bounds)) return;
    SDL_Texture* texture = m_textures.Get(bitmap, m_now);
    if (!texture) return;

    const RectF whole{0.0f, 0.0f, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    const SDL_Rect src = PixelRect(source.empty() ? whole : RectF::Intersect(source, whole));
    if (src.w <= 0 || src.h <= 0) return;
    const SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    const SDL_FPoint center{pivot.x, pivot.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);

    SDL_SetTextureColorMod(texture, Color::Byte(tint.r), Color::Byte(tint.g), Color::Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Color::Byte(tint.a));
    // SDL turns clockwise on a y-down screen.
    SDL_RenderCopyExF(m_renderer, texture, &src, &dst, -angleDegrees, &center, static_cast<SDL_RendererFlip>(flip));
}

void RenderContext::DrawSprite(const Sprite& sprite, const RectF& dest, Color tint) {
    if (const auto& pixels = sprite.pixels()) DrawBitmap(*pixels, sprite.region(), dest, tint);
}

void RenderContext::FillRect(const RectF& rect, Color color) {
    if (!m_renderer || color.a <= 0.0f || !Visible(rect)) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, Color::Byte(color.r), Color::Byte(color.g), Color::Byte(color.b),
                           Color::Byte(color.a));
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(m_renderer, &r);
}

RenderContext::TextTexture* RenderContext::TextTextureFor(std::string_view text, FontFace face, int size) {
    m_keyScratch.clear();
    AppendBytes(m_keyScratch, static_cast<int>(face));
    AppendBytes(m_keyScratch, size);
    m_keyScratch.append(text);
    auto found = m_textTextures.find(m_keyScratch);
    if (found != m_textTextures.end()) {
        found->second.lastUsed = m_now;
        return &found->second;
    }
    TTF_Font* font = Font::Get(face, size);
    if (!font) return nullptr;
    // Drawn in white once; the colour comes from the texture's colour and alpha modulation, so a label
    // that fades or changes colour keeps its texture.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        Log::Error(std::string("cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error(std::string("cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++m_textTexturesMade;
    auto [it, inserted] = m_textTextures.emplace(m_keyScratch, TextTexture{texture, w, h, m_now});
    return &it->second;
}

void RenderContext::DrawText(const TextLayout& layout, const RectF& rect, Color color) {
    if (!m_renderer || color.a <= 0.0f) return;
    for (const TextLine& line : layout.lines) {
        if (line.text.empty()) continue;
        const float top = rect.y + line.y;
        // Lines wholly above or below the clip are skipped before any texture is looked up.
        if (!Visible({rect.x + line.x, top, std::max(line.width, 1.0f), std::max(layout.lineHeight, 1.0f)})) continue;
        TextTexture* text = TextTextureFor(line.text, layout.face, layout.fontSize);
        if (!text) return;
        SDL_SetTextureColorMod(text->texture, Color::Byte(color.r), Color::Byte(color.g), Color::Byte(color.b));
        SDL_SetTextureAlphaMod(text->texture, Color::Byte(color.a));
        // On whole pixels: a texture drawn from half a pixel loses its last column of glyph edge.
        const SDL_FRect dst{std::floor(rect.x + line.x + 0.5f), std::floor(top + 0.5f), static_cast<float>(text->w),
                            static_cast<float>(text->h)};
        SDL_RenderCopyF(m_renderer, text->texture, nullptr, &dst);
    }
}

void RenderContext::DrawText(std::string_view text, const TextStyle& style, const RectF& rect, Color color) {
    if (!m_renderer || color.a <= 0.0f || text.empty()) return;
    DrawText(LayoutText(text, style, rect.size()), rect, color);
}

const TextLayout& RenderContext::LayoutText(std::string_view text, const TextStyle& style, Vector2 box) {
    m_keyScratch.clear();
    AppendBytes(m_keyScratch, style.fontSize);
    AppendBytes(m_keyScratch, static_cast<int>(style.face));
    AppendBytes(m_keyScratch, static_cast<int>(style.alignment));
    AppendBytes(m_keyScratch, style.bestFit);
    AppendBytes(m_keyScratch, style.minSize);
    AppendBytes(m_keyScratch, style.maxSize);
    AppendBytes(m_keyScratch, style.shrinkFloor);
    AppendBytes(m_keyScratch, style.wrap);
    AppendBytes(m_keyScratch, style.lineSpacing);
    AppendBytes(m_keyScratch, box.x);
    AppendBytes(m_keyScratch, box.y);
    m_keyScratch.append(text);
    auto found = m_layouts.find(m_keyScratch);
    if (found == m_layouts.end())
        found = m_layouts.emplace(m_keyScratch, CachedLayout{TextLayout::Make(text, style, box), m_now}).first;
    found->second.lastUsed = m_now;
    return found->second.layout;
}

Vector2 RenderContext::MeasureText(std::string_view text, const TextStyle& style, Vector2 box) {
    return LayoutText(text, style, box).size;
}

}  // namespace tw
