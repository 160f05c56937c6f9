/*
 * Public draw calls test themselves against the clip stack and append commands; SDL sees none of
 * them until EndFrame compares the list with the last one drawn and either replays it or only
 * refreshes cache timestamps. In Replay, pictures go to the renderer as textures or, with a
 * software target set, to the surface as blits. The clip stack serves recording only; replay gets
 * its effect from Clip commands, mirrored in m_drawClip for the blits. Cache entries are stamped
 * with m_now, so BeginFrame has to come before a frame's calls and EndFrame after them. The text
 * and layout caches build their keys in one shared buffer, m_keyScratch, so a key there lasts only
 * until the next lookup.
 */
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
    // A negative size becomes 0, which the callers test for as empty.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Adds the raw bytes of a value to a cache key. Fixed-size fields go in before the free-length
// text, so two different sets of fields cannot run together into the same key. T has to be
// trivially copyable.
template <class T>
void AppendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

// A null renderer is allowed: the draw calls then return before recording, while the clip stack
// and layouts go on working.
RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : m_renderer(renderer), m_width(width), m_height(height), m_textures(renderer) {
    TW_ASSERT(width > 0 && height > 0, "RenderContext needs a screen size of at least 1x1 pixels");
}

// The maps hold raw SDL pointers, so they are freed by hand. Destroying an SDL renderer destroys
// its textures as well, so this context has to go before its renderer. The bitmap surfaces only
// borrow their pixels, and freeing them leaves the bitmaps untouched.
RenderContext::~RenderContext() {
    for (auto& [key, entry] : m_textTextures) SDL_DestroyTexture(entry.texture);
    for (auto& [id, entry] : m_bitmapSurfaces) SDL_FreeSurface(entry.surface);
}

// The surface stays the caller's: it is not freed here and has to remain valid while it is set.
void RenderContext::SetSoftwareTarget(SDL_Surface* surface) {
    m_surface = surface;
    // What the new target shows is unknown, so an unchanged command list must not lead to a
    // skipped frame.
    m_mustDraw = true;
}

// Text textures are not counted, nor are the bitmap surfaces, which own no pixels.
std::size_t RenderContext::cachedPictureBytes() const { return m_textures.bytesUsed() + m_scaled.bytesUsed(); }

// The time given here stamps each cache entry used during the frame. m_lastDrawn is left alone,
// since EndFrame still has to compare against it.
void RenderContext::BeginFrame(double nowSeconds) {
    m_now = nowSeconds;
    m_clips.clear();
    m_commands.clear();
}

void RenderContext::Clear(Color color) {
    if (!m_renderer) return;
    Command command;
    command.kind = Command::Kind::Clear;
    command.color = color;
    Record(std::move(command));
}

void RenderContext::Record(Command command) { m_commands.push_back(std::move(command)); }

void RenderContext::HoldUntilDrawn(std::shared_ptr<const Bitmap> bitmap) {
    if (m_renderer && bitmap) m_held.push_back(std::move(bitmap));
}

// Order counts: the same calls in another order are a change, as they may overlap differently.
// Bitmaps are compared by id alone, so pixels altered under an unchanged id are not noticed. Equal
// sizes are checked first, which keeps the index valid in both lists.
bool RenderContext::SameAsLastDrawn() const {
    if (m_mustDraw || m_commands.size() != m_lastDrawn.size()) return false;
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (!m_commands[i].SameAs(m_lastDrawn[i])) return false;
    return true;
}

bool RenderContext::EndFrame() {
    TW_ASSERT(m_clips.empty(), "a PushClip() had no matching PopClip() during the frame");
    // Decided before anything is swapped or cleared, because the comparison needs both lists
    // whole.
    const bool draw = m_renderer && !SameAsLastDrawn();
    if (draw) {
        Replay();
        // m_lastDrawn has to describe what the target shows, so it changes only on a drawn frame.
        // The swap also hands the old list's storage to the next frame.
        m_lastDrawn.swap(m_commands);
        m_mustDraw = false;
        ++m_framesDrawn;
    } else if (m_renderer) {
        // A skipped frame makes no cache lookups. Without this, pictures still on show would age
        // out and have to be made again at the next drawn frame.
        TouchCaches();
        ++m_framesSkipped;
    }
    m_commands.clear();
    // Only after Replay, which reads the bitmaps through plain pointers.
    m_held.clear();
    m_scaled.EndFrame(m_now);
    // Counts skipped frames as well as drawn ones. From 2, the first EndFrame leaves 1 and the
    // second reaches 0 and trims; at 0 the counter rests. It has to follow Replay or TouchCaches,
    // which stamp the pictures in use with this same m_now.
    if (m_framesToSceneTrim > 0 && --m_framesToSceneTrim == 0) m_scaled.DropUnusedSince(m_now);
    // The sweeps below are limited by kEvictInterval; the trim above is not.
    if (m_now - m_lastEviction < kEvictInterval) return draw;
    m_lastEviction = m_now;
    m_textures.Evict(m_now);
    // SDL's texture is destroyed before its entry is erased, as the entry holds the only pointer
    // to it. An entry exactly kTextKeepSeconds old stays.
    for (auto it = m_textTextures.begin(); it != m_textTextures.end();) {
        if (m_now - it->second.lastUsed > kTextKeepSeconds) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textTextures.erase(it);
        } else {
            ++it;
        }
    }
    // The predicate frees the surface itself, just before its entry is erased.
    std::erase_if(m_bitmapSurfaces, [&](auto& entry) {
        if (m_now - entry.second.lastUsed <= TextureCache::kKeepSeconds) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
    // Layouts are stamped by LayoutText while calls are being recorded, whether or not the frame
    // is then drawn, so TouchCaches has no need to handle them.
    std::erase_if(m_layouts, [&](const auto& entry) { return m_now - entry.second.lastUsed > kTextKeepSeconds; });
    return draw;
}

// Carries out the commands in recorded order, so later ones cover earlier ones. The renderer's
// clip and m_drawClip have to change together: fills, text and textures obey the first, blits the
// second.
void RenderContext::Replay() {
    m_drawClip = {0, 0, -1, -1};
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (const Command& command : m_commands) {
        switch (command.kind) {
            case Command::Kind::Clear:
                // The colour's alpha is ignored: the background is always written opaque.
                SDL_SetRenderDrawColor(m_renderer, Color::Byte(command.color.r), Color::Byte(command.color.g),
                                       Color::Byte(command.color.b), 255);
                SDL_RenderClear(m_renderer);
                break;
            case Command::Kind::Fill: {
                SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(m_renderer, Color::Byte(command.color.r), Color::Byte(command.color.g),
                                       Color::Byte(command.color.b), Color::Byte(command.color.a));
                const SDL_FRect r{command.dest.x, command.dest.y, command.dest.w, command.dest.h};
                SDL_RenderFillRectF(m_renderer, &r);
                break;
            }
            case Command::Kind::Clip:
                if (command.unclipped) {
                    m_drawClip = {0, 0, -1, -1};
                    SDL_RenderSetClipRect(m_renderer, nullptr);
                } else {
                    m_drawClip = command.dest;
                    const SDL_Rect r = PixelRect(command.dest);
                    SDL_RenderSetClipRect(m_renderer, &r);
                }
                break;
            case Command::Kind::Picture: DrawPictureNow(command); break;
            case Command::Kind::Text: DrawTextNow(command); break;
        }
    }
    // Leaves both the renderer and the surface unclipped for whoever draws on them next.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (m_surface) SDL_SetClipRect(m_surface, nullptr);
}

RectF RenderContext::clip() const {
    if (m_clips.empty()) return {0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height)};
    return m_clips.back();
}

// Each entry is stored already cut to the one below, so the top alone is the full clip and popping
// needs no recomputing. On an 800 by 600 screen, pushing x 700, y 0, 200 by 100 stores a width of
// 100.
void RenderContext::PushClip(const RectF& rect) {
    m_clips.push_back(RectF::Intersect(rect, clip()));
    ApplyClip();
}

void RenderContext::PopClip() {
    TW_ASSERT(!m_clips.empty(), "PopClip() without a PushClip()");
    m_clips.pop_back();
    ApplyClip();
}

// The stack is gone by the time of Replay, so every push and pop leaves a command with the
// resulting clip.
void RenderContext::ApplyClip() {
    if (!m_renderer) return;
    Command command;
    command.kind = Command::Kind::Clip;
    if (m_clips.empty())
        command.unclipped = true;
    else
        command.dest = m_clips.back();
    Record(std::move(command));
}

// Used while recording, so hidden calls never enter the list, and something moving wholly outside
// the clip does not force a redraw.
bool RenderContext::Visible(const RectF& rect) const {
    const RectF seen = RectF::Intersect(rect, clip());
    return !seen.empty();
}

void RenderContext::DrawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& dest, Color tint,
                               float angleDegrees, Vector2 pivot, bool flipX, bool flipY) {
    if (!m_renderer || tint.a <= 0.0f || dest.w <= 0.0f || dest.h <= 0.0f) return;
    if (bitmap.width <= 0 || bitmap.height <= 0) return;
    RectF bounds = dest;
    if (angleDegrees != 0.0f) {
        // Whatever the angle, the picture stays within the circle about the pivot through its farthest corner.
        const float dx = std::max(pivot.x, dest.w - pivot.x);
        // The larger distance from the pivot to either side, which also holds for a pivot outside
        // dest: pivot.y -10 with height 30 gives 40.
        const float dy = std::max(pivot.y, dest.h - pivot.y);
        const float radius = std::sqrt(dx * dx + dy * dy);
        // For a 30 by 40 dest turned about its top-left corner, the radius is 50 and the bounds
        // are 100 by 100, centred on that corner.
        bounds = {dest.x + pivot.x - radius, dest.y + pivot.y - radius, radius * 2.0f, radius * 2.0f};
    }
    if (!Visible(bounds)) return;
    const RectF whole{0.0f, 0.0f, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    Command command;
    command.kind = Command::Kind::Picture;
    command.bitmap = &bitmap;
    command.bitmapId = bitmap.id;
    // A source reaching past the bitmap is cut to it while dest stays as given, so what remains is
    // stretched over the whole of dest.
    command.source = source.empty() ? whole : RectF::Intersect(source, whole);
    command.dest = dest;
    command.color = tint;
    command.angle = angleDegrees;
    command.pivot = pivot;
    command.flipX = flipX;
    command.flipY = flipY;
    Record(std::move(command));
}

namespace {

/// How the picture cache sees a draw: whole pixels, a whole-degree angle in 0..359.
ScaledPictureCache::Key CacheKey(std::uint64_t bitmapId, const SDL_Rect& src, const RectF& dest, Color tint,
                                 float angle, Vector2 pivot, bool flipX, bool flipY) {
    ScaledPictureCache::Key key;
    key.bitmapId = bitmapId;
    key.srcX = src.x;
    key.srcY = src.y;
    key.srcW = src.w;
    key.srcH = src.h;
    // Rounded from the size, not from the edges as in PixelRect, so a moving picture keeps its
    // key. A width of 10.4 is always 10 here, while rounded edges would give 10 at x 0 and 11 at x
    // 0.3.
    key.width = static_cast<int>(std::lround(dest.w));
    key.height = static_cast<int>(std::lround(dest.h));
    // The remainder keeps its sign in C++, hence the correction below: -90 becomes 270, and 359.6
    // rounds to 360 and becomes 0.
    int degrees = static_cast<int>(std::lround(angle)) % 360;
    if (degrees < 0) degrees += 360;
    key.angle = degrees;
    // Without rotation the pivot changes nothing, so it stays at the key's default and such draws
    // share one picture.
    if (degrees != 0) {
        key.pivotX = static_cast<int>(std::lround(pivot.x));
        key.pivotY = static_cast<int>(std::lround(pivot.y));
    }
    // Packed as red, green, blue: 255, 128, 0 gives 0xFF8000. Alpha is left out on purpose, so a
    // fading picture keeps its key; the blit applies it.
    key.tint = (std::uint32_t{Color::Byte(tint.r)} << 16) | (std::uint32_t{Color::Byte(tint.g)} << 8) |
               Color::Byte(tint.b);
    key.flipX = flipX;
    key.flipY = flipY;
    return key;
}

}  // namespace

void RenderContext::DrawPictureNow(const Command& command) {
    const Bitmap& bitmap = *command.bitmap;
    if (m_surface) {
        DrawPictureThroughCache(command);
        return;
    }
    SDL_Texture* texture = m_textures.Get(bitmap, m_now);
    if (!texture) return;
    const SDL_Rect src = PixelRect(command.source);
    if (src.w <= 0 || src.h <= 0) return;
    const SDL_FRect dst{command.dest.x, command.dest.y, command.dest.w, command.dest.h};
    const SDL_FPoint center{command.pivot.x, command.pivot.y};
    const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
    const Color tint = command.color;
    // The texture is shared by all draws of the bitmap, so tint and alpha are set each time or the
    // previous draw's would remain.
    SDL_SetTextureColorMod(texture, Color::Byte(tint.r), Color::Byte(tint.g), Color::Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Color::Byte(tint.a));
    // SDL turns clockwise on a y-down screen.
    SDL_RenderCopyExF(m_renderer, texture, &src, &dst, -command.angle, &center, static_cast<SDL_RendererFlip>(flip));
}

// Returns a surface that borrows the bitmap's pixels, made on first use. The pointer stays good
// while other entries are added, as unordered_map does not move its elements, but not past the
// entry's eviction in EndFrame.
RenderContext::BitmapSurface* RenderContext::SurfaceOf(const Bitmap& bitmap) {
    auto found = m_bitmapSurfaces.find(bitmap.id);
    // The same id is not enough: if the bitmap now keeps its pixels elsewhere, the old surface
    // points at memory it no longer owns and is replaced below.
    if (found != m_bitmapSurfaces.end() && found->second.surface->pixels == bitmap.pixels.data()) {
        found->second.lastUsed = m_now;
        return &found->second;
    }
    if (found != m_bitmapSurfaces.end()) {
        SDL_FreeSurface(found->second.surface);
        m_bitmapSurfaces.erase(found);
    }
    // Four bytes per pixel. The cast comes first so the product is formed in size_t: 40000 by
    // 40000 pixels is 6.4 billion bytes, too many for an int.
    if (bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
        Log::Error("bitmap \"" + bitmap.name + "\" has fewer pixels than its size says; not drawn");
        return nullptr;
    }
    // Blits only read it: the pixels stay the bitmap's own, one copy.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.pixels.data()),
                                                              bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    bool opaque = true;
    // Alpha is the fourth byte of each RGBA32 pixel, at 3, 7, 11 and so on; the scan stops at the
    // first one below 255. An opaque bitmap can be copied without blending.
    for (std::size_t i = 3; i < bitmap.pixels.size() && opaque; i += 4) opaque = bitmap.pixels[i] == 255;
    return &m_bitmapSurfaces.emplace(bitmap.id, BitmapSurface{surface, opaque, m_now}).first->second;
}

// Blits one picture onto the software target by the cheapest of three ways: the bitmap's own
// pixels, a kept scaled picture, or a part made for this draw alone.
void RenderContext::DrawPictureThroughCache(const Command& command) {
    const Bitmap& bitmap = *command.bitmap;
    const SDL_Rect src = PixelRect(command.source);
    if (src.w <= 0 || src.h <= 0) return;
    const ScaledPictureCache::Key key = CacheKey(bitmap.id, src, command.dest, command.color, command.angle,
                                                 command.pivot, command.flipX, command.flipY);
    if (key.width <= 0 || key.height <= 0) return;
    const int left = static_cast<int>(std::lround(command.dest.x));
    const int top = static_cast<int>(std::lround(command.dest.y));
    const Uint8 alpha = Color::Byte(command.color.a);

    // SDL may hold back earlier fills and text in a batch. They have to reach the surface before
    // this blit, or they would land on top of it.
    SDL_RenderFlush(m_renderer);
    SDL_Rect clipRect{0, 0, m_width, m_height};
    // Negative means no clip; a clip of width 0 is a real one and hides everything.
    if (m_drawClip.w >= 0.0f) {
        const SDL_Rect r = PixelRect(m_drawClip);
        SDL_IntersectRect(&r, &clipRect, &clipRect);
    }
    SDL_SetClipRect(m_surface, &clipRect);
    if (clipRect.w <= 0 || clipRect.h <= 0) return;

    // Alpha and blend mode are set on every blit because the surfaces are kept and reused. Plain
    // copying is chosen only when both the picture and the draw are fully opaque. SDL writes the
    // clipped rectangle back into its target argument, hence the local one.
    auto blit = [&](SDL_Surface* surface, const SDL_Rect* from, int x, int y, bool opaque) {
        SDL_SetSurfaceAlphaMod(surface, alpha);
        SDL_SetSurfaceBlendMode(surface, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect to{x, y, 0, 0};
        SDL_BlitSurface(surface, from, m_surface, &to);
    };

    // Same size, upright, unmirrored and untinted: the bitmap can be blitted directly and takes no
    // room in the picture cache. Alpha may still be anything.
    const bool asDrawn = key.angle == 0 && key.width == src.w && key.height == src.h && !key.flipX && !key.flipY &&
                         key.tint == 0xFFFFFF;
    if (asDrawn) {
        BitmapSurface* whole = SurfaceOf(bitmap);
        if (!whole) return;
        SDL_SetSurfaceColorMod(whole->surface, 255, 255, 255);
        blit(whole->surface, &src, left, top, whole->opaque);
        return;
    }
    if (const ScaledPictureCache::Picture* picture = m_scaled.Get(bitmap, key, m_now)) {
        // The offsets place the picture relative to the rounded top-left of dest. The surface
        // belongs to the cache and is not freed here.
        blit(picture->surface, nullptr, left + picture->offsetX, top + picture->offsetY, picture->opaque);
        return;
    }
    // A first sight: only the part that shows, and not kept.
    ScaledPictureCache::Picture part = ScaledPictureCache::MakePart(
        bitmap, key, clipRect.x - left, clipRect.y - top, clipRect.w, clipRect.h);
    if (!part.surface) return;
    // The part was requested in coordinates relative to dest: a clip starting at 130 for a picture
    // at left 100 is passed as 30. So left and top are added back here.
    blit(part.surface, nullptr, left + part.offsetX, top + part.offsetY, part.opaque);
    // No cache holds this surface, so it ends with the draw.
    SDL_FreeSurface(part.surface);
}

// Rounds keys and positions just as DrawPictureThroughCache does, so the result matches what that
// path blits. Skipped frames leave the list unchanged.
std::vector<RenderContext::PlacedPicture> RenderContext::LastFramePictures() const {
    std::vector<PlacedPicture> placed;
    for (const Command& command : m_lastDrawn) {
        if (command.kind != Command::Kind::Picture) continue;
        placed.push_back(PlacedPicture{command.bitmap,
                                       CacheKey(command.bitmapId, PixelRect(command.source), command.dest,
                                                command.color, command.angle, command.pivot, command.flipX,
                                                command.flipY),
                                       static_cast<int>(std::lround(command.dest.x)),
                                       static_cast<int>(std::lround(command.dest.y)), Color::Byte(command.color.a)});
    }
    return placed;
}

void RenderContext::TouchCaches() {
    for (const Command& command : m_lastDrawn) {
        if (command.kind == Command::Kind::Text) {
            m_keyScratch.clear();
            // Face, size, then text, as in TextTextureFor. If the two orders differed, the lookup
            // would miss and text still on show would expire.
            AppendBytes(m_keyScratch, static_cast<int>(command.face));
            AppendBytes(m_keyScratch, command.fontSize);
            m_keyScratch.append(command.text);
            auto found = m_textTextures.find(m_keyScratch);
            if (found != m_textTextures.end()) found->second.lastUsed = m_now;
            continue;
        }
        if (command.kind != Command::Kind::Picture) continue;
        m_textures.Touch(command.bitmapId, m_now);
        auto surface = m_bitmapSurfaces.find(command.bitmapId);
        if (surface != m_bitmapSurfaces.end()) surface->second.lastUsed = m_now;
        // Only the id: the bitmap of an older frame may be gone.
        if (m_surface)
            m_scaled.Touch(CacheKey(command.bitmapId, PixelRect(command.source), command.dest, command.color,
                                    command.angle, command.pivot, command.flipX, command.flipY),
                           m_now);
    }
}

// The whole rectangle is recorded even when only part of it shows; the Clip commands cut it during
// Replay.
void RenderContext::FillRect(const RectF& rect, Color color) {
    if (!m_renderer || color.a <= 0.0f || !Visible(rect)) return;
    Command command;
    command.kind = Command::Kind::Fill;
    command.dest = rect;
    command.color = color;
    Record(std::move(command));
}

// Finds or makes the white texture of one line. Failures are not cached, so the next drawn frame
// that contains the line tries again. The returned pointer is good until EndFrame evicts the
// entry.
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
    // Read before the surface is freed; the texture has its own copy of the pixels.
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error(std::string("cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++m_textTexturesMade;
    // m_keyScratch still holds the key built at the top, as nothing in between rewrites it.
    auto [it, inserted] = m_textTextures.emplace(m_keyScratch, TextTexture{texture, w, h, m_now});
    return &it->second;
}

void RenderContext::DrawText(const TextLayout& layout, const RectF& rect, Color color) {
    if (!m_renderer || color.a <= 0.0f) return;
    for (const TextLine& line : layout.lines) {
        // A blank line records nothing, and the lines after it keep their place because each
        // carries its own y.
        if (line.text.empty()) continue;
        // The box tested below is at least 1 by 1, so a line measured at width 0 is not dropped as
        // empty.
        const float top = rect.y + line.y;
        // Lines wholly above or below the clip are skipped before any texture is looked up.
        if (!Visible({rect.x + line.x, top, std::max(line.width, 1.0f), std::max(layout.lineHeight, 1.0f)})) continue;
        Command command;
        command.kind = Command::Kind::Text;
        // No size is needed: DrawTextNow takes it from the texture.
        command.dest = {rect.x + line.x, top, 0.0f, 0.0f};
        command.color = color;
        command.face = layout.face;
        command.fontSize = layout.fontSize;
        // A copy, since the layout may be gone by Replay and the text is compared again in the
        // next frame.
        command.text = line.text;
        Record(std::move(command));
    }
}

// Position is rounded with halves going up, so 10.5 becomes 11 and -0.5 becomes 0. The size is the
// texture's own, so glyphs are never rescaled.
void RenderContext::DrawTextNow(const Command& command) {
    TextTexture* text = TextTextureFor(command.text, command.face, command.fontSize);
    if (!text) return;
    const Color color = command.color;
    SDL_SetTextureColorMod(text->texture, Color::Byte(color.r), Color::Byte(color.g), Color::Byte(color.b));
    SDL_SetTextureAlphaMod(text->texture, Color::Byte(color.a));
    // On whole pixels: a texture drawn from half a pixel loses its last column of glyph edge.
    const SDL_FRect dst{std::floor(command.dest.x + 0.5f), std::floor(command.dest.y + 0.5f),
                        static_cast<float>(text->w), static_cast<float>(text->h)};
    SDL_RenderCopyF(m_renderer, text->texture, nullptr, &dst);
}

void RenderContext::DrawText(std::string_view text, const TextStyle& style, const RectF& rect, Color color) {
    // Returning here also saves laying out text that would not show.
    if (!m_renderer || color.a <= 0.0f || text.empty()) return;
    DrawText(LayoutText(text, style, rect.size()), rect, color);
}

// The key has to contain every style field that affects the layout; one left out would let
// differently styled texts share an entry. Box sizes are compared bit for bit, so widths 100 and
// 100.5 are separate entries.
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

// Shares LayoutText's cache, so measuring text and then drawing it with the same style and box
// lays it out once.
Vector2 RenderContext::MeasureText(std::string_view text, const TextStyle& style, Vector2 box) {
    return LayoutText(text, style, box).size;
}

}  // namespace tw
