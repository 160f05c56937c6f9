/*
 * Renders bitmap regions into ARGB surfaces and keeps those that are drawn repeatedly. Get looks a
 * key up and, on a miss, makes the picture only if the key was already seen in this frame or the
 * last. MakePart does the rendering, through Stretch for a whole unturned picture and through Draw
 * otherwise or when Stretch fails. Get and Touch record sightings that EndFrame moves on, so
 * EndFrame has to close each frame. The map owns its surfaces, and m_bytes has to change with
 * every picture added or removed.
 */
#include "engine/ScaledPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tw {
namespace {

/// Where a destination column (or row) samples its source: two neighbours and the weight of the second.
struct Tap {
    // Both are bitmap coordinates already clamped to the source region, so at an edge they can be
    // the same pixel.
    int first;
    int second;
    int weight;  ///< 0..256
};

/// Column taps of destination pixels [from, from + count) of `size`, sampling source [start, start + length).
std::vector<Tap> Taps(int from, int count, int size, int start, int length, bool mirrored) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, count)));
    const double scale = static_cast<double>(length) / size;
    for (int i = 0; i < count; ++i) {
        const double centre = from + i + 0.5;
        // Maps pixel centres to pixel centres. Stretching 2 source pixels to 4, column 1 has its
        // centre at 1.5, which lands at 1.5 * 0.5 - 0.5 = 0.25: neighbours 0 and 1, weight 64.
        // Mirrored, column 0 samples where column 3 otherwise would.
        const double at = (mirrored ? size - centre : centre) * scale - 0.5;
        const double floorAt = std::floor(at);
        int first = static_cast<int>(floorAt);
        int weight = static_cast<int>(std::lround((at - floorAt) * 256.0));
        // Taken before `first` is clamped. In the same example column 0 lands at -0.25, giving
        // neighbours -1 and 0, which both clamp to 0; adding 1 after the clamp would wrongly mix
        // in pixel 1.
        int second = first + 1;
        first = std::clamp(first, 0, length - 1);
        second = std::clamp(second, 0, length - 1);
        taps[static_cast<std::size_t>(i)] = {start + first, start + second, weight};
    }
    return taps;
}

// Mixes a with b and c with d by `wx`, then the two results by `wy`. Input bytes are in the order
// red, green, blue, alpha; the result is packed as ARGB.
std::uint32_t Blend(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d,
                    int wx, int wy, std::uint32_t tint) {
    std::uint32_t channel[4];
    for (int k = 0; k < 4; ++k) {
        const int top = a[k] * (256 - wx) + b[k] * wx;
        const int bottom = c[k] * (256 - wx) + d[k] * wx;
        // The two weights together scale by 65536, and half of that is added to round to nearest.
        // With 0 and 255 side by side, wx 64 and wy 0, this is (255 * 64 * 256 + 32768) >> 16 =
        // 64.
        channel[k] = static_cast<std::uint32_t>((top * (256 - wy) + bottom * wy + (1 << 15)) >> 16);
    }
    // White would change nothing, so it is skipped. Otherwise each colour is scaled and rounded
    // down, 200 under a tint of 128 becoming 100, while alpha stays as it is.
    if (tint != 0xFFFFFF) {
        channel[0] = channel[0] * ((tint >> 16) & 0xFF) / 255;
        channel[1] = channel[1] * ((tint >> 8) & 0xFF) / 255;
        channel[2] = channel[2] * (tint & 0xFF) / 255;
    }
    return (channel[3] << 24) | (channel[0] << 16) | (channel[1] << 8) | channel[2];
}

/// The picture's bounds in destination pixels relative to its top-left: the rectangle itself, or for a
/// turned one the box around its corners turned about the pivot.
SDL_Rect Bounds(const ScaledPictureCache::Key& key) {
    if (key.angle == 0) return {0, 0, key.width, key.height};
    const double theta = key.angle * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of `corner` picks the right edge and bit 1 the bottom edge, so the four values
        // visit all four corners.
        const double dx = (corner & 1 ? key.width : 0) - key.pivotX;
        const double dy = (corner & 2 ? key.height : 0) - key.pivotY;
        // Counter-clockwise as seen on a y-down screen.
        const double x = key.pivotX + dx * c + dy * s;
        const double y = key.pivotY - dx * s + dy * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Rounds outwards so that partly covered pixels stay inside the box: a left edge at -1.3
    // becomes -2 and a right edge at 4.2 becomes 5. Left and top can be negative.
    const int left = static_cast<int>(std::floor(minX));
    const int top = static_cast<int>(std::floor(minY));
    return {left, top, static_cast<int>(std::ceil(maxX)) - left, static_cast<int>(std::ceil(maxY)) - top};
}

/// Fills `out` (ARGB, `pitch` pixels a row) with destination pixels [x0, x0 + w) x [y0, y0 + h) of the
/// picture; returns whether every one of them is opaque.
bool Draw(const Bitmap& bitmap, const ScaledPictureCache::Key& key, int x0, int y0, int w, int h,
          std::uint32_t* out, int pitch) {
    // Every pixel is ANDed in, so the top byte remains 0xFF only if each alpha was 255.
    std::uint32_t alphaAll = 0xFF000000u;
    if (key.angle == 0) {
        // Columns and rows are sampled independently when nothing is turned, so their taps are
        // worked out once and the inner loop needs only integer arithmetic.
        const std::vector<Tap> columns = Taps(x0, w, key.width, key.srcX, key.srcW, key.flipX);
        const std::vector<Tap> rows = Taps(y0, h, key.height, key.srcY, key.srcH, key.flipY);
        for (int y = 0; y < h; ++y) {
            const Tap& row = rows[static_cast<std::size_t>(y)];
            std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = 0; x < w; ++x) {
                const Tap& col = columns[static_cast<std::size_t>(x)];
                const std::uint32_t pixel =
                    Blend(bitmap.At(col.first, row.first), bitmap.At(col.second, row.first),
                          bitmap.At(col.first, row.second), bitmap.At(col.second, row.second), col.weight,
                          row.weight, key.tint);
                alphaAll &= pixel;
                line[x] = pixel;
            }
        }
        return (alphaAll & 0xFF000000u) == 0xFF000000u;
    }
    const double theta = key.angle * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double scaleX = static_cast<double>(key.srcW) / key.width;
    const double scaleY = static_cast<double>(key.srcH) / key.height;
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            // Takes the pixel's centre relative to the pivot; the rotation that follows has the
            // sine signs of Bounds reversed, which undoes the turn.
            const double dx = x0 + x + 0.5 - key.pivotX;
            const double dy = y0 + y + 0.5 - key.pivotY;
            // Back from the screen into the unturned rectangle.
            double lx = key.pivotX + dx * c - dy * s;
            double ly = key.pivotY + dx * s + dy * c;
            // The box is larger than the turned picture, so its corners are left transparent, and
            // one such pixel is enough to make the whole result non-opaque.
            if (lx < 0.0 || ly < 0.0 || lx >= key.width || ly >= key.height) {
                line[x] = 0;
                opaque = false;
                continue;
            }
            // Mirroring comes after the turn is undone, so it acts along the picture's own axes
            // and not the screen's.
            if (key.flipX) lx = key.width - lx;
            if (key.flipY) ly = key.height - ly;
            const double sx = lx * scaleX - 0.5;
            const double sy = ly * scaleY - 0.5;
            const double fx = std::floor(sx);
            const double fy = std::floor(sy);
            const int ix = static_cast<int>(fx);
            const int iy = static_cast<int>(fy);
            // Clamping to the region, not the bitmap, keeps neighbouring pictures on a shared
            // bitmap from bleeding in at the edges.
            const int ax = key.srcX + std::clamp(ix, 0, key.srcW - 1);
            const int bx = key.srcX + std::clamp(ix + 1, 0, key.srcW - 1);
            const int ay = key.srcY + std::clamp(iy, 0, key.srcH - 1);
            const int by = key.srcY + std::clamp(iy + 1, 0, key.srcH - 1);
            const std::uint32_t pixel =
                Blend(bitmap.At(ax, ay), bitmap.At(bx, ay), bitmap.At(ax, by), bitmap.At(bx, by),
                      static_cast<int>((sx - fx) * 256.0), static_cast<int>((sy - fy) * 256.0), key.tint);
            alphaAll &= pixel;
            line[x] = pixel;
        }
    }
    return opaque && (alphaAll & 0xFF000000u) == 0xFF000000u;
}

/// The whole of an unturned picture through SDL's own linear stretch (several times faster than Draw,
/// and what SDL's renderer itself draws): the source region in the screen's format, tinted and mirrored
/// first, then stretched. Null when SDL cannot; `opaque` says whether every pixel is.
SDL_Surface* Stretch(const Bitmap& bitmap, const ScaledPictureCache::Key& key, bool& opaque) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, key.srcW, key.srcH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return nullptr;
    // The source pitch is that of the whole bitmap, so each row of the region starts in the right
    // place even when the region is narrower.
    SDL_ConvertPixels(key.srcW, key.srcH, SDL_PIXELFORMAT_RGBA32, bitmap.At(key.srcX, key.srcY), bitmap.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, source->pixels, source->pitch);
    const std::uint32_t tr = (key.tint >> 16) & 0xFF, tg = (key.tint >> 8) & 0xFF, tb = key.tint & 0xFF;
    std::uint32_t alphaAll = 0xFF000000u;
    for (int y = 0; y < key.srcH; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) + y * source->pitch);
        for (int x = 0; x < key.srcW; ++x) {
            std::uint32_t p = row[x];
            // Alpha is gathered from the source before the stretch, which saves a second pass over
            // the larger result.
            alphaAll &= p;
            if (key.tint != 0xFFFFFF)
                p = (p & 0xFF000000u) | (((p >> 16) & 0xFF) * tr / 255) << 16 | (((p >> 8) & 0xFF) * tg / 255) << 8 |
                    ((p & 0xFF) * tb / 255);
            row[x] = p;
        }
        if (key.flipX) std::reverse(row, row + key.srcW);
    }
    // Swaps rows from the outside in: with 5 rows, 0 with 4 and 1 with 3, while row 2 stays. Only
    // the pixels are swapped, not any padding at the row's end.
    if (key.flipY)
        for (int y = 0; y < key.srcH / 2; ++y)
            std::swap_ranges(static_cast<std::uint8_t*>(source->pixels) + y * source->pitch,
                             static_cast<std::uint8_t*>(source->pixels) + y * source->pitch + key.srcW * 4,
                             static_cast<std::uint8_t*>(source->pixels) + (key.srcH - 1 - y) * source->pitch);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed stretch drops the output and yields null, on which MakePart falls back to Draw. The
    // source is freed either way.
    if (out && SDL_SoftStretchLinear(source, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(source);
    opaque = (alphaAll & 0xFF000000u) == 0xFF000000u;
    return out;
}

bool Drawable(const Bitmap& bitmap, const ScaledPictureCache::Key& key) {
    // Positive sizes keep the scale divisions defined, and the region must lie within the bitmap
    // because the samplers clamp to the region alone.
    return key.width > 0 && key.height > 0 && key.srcW > 0 && key.srcH > 0 && key.srcX >= 0 && key.srcY >= 0 &&
           key.srcX + key.srcW <= bitmap.width && key.srcY + key.srcH <= bitmap.height &&
           bitmap.pixels.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height * 4;
}

}  // namespace

std::size_t ScaledPictureCache::KeyHash::operator()(const Key& key) const {
    std::uint64_t h = key.bitmapId * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); };
    // Coordinates go through 32 bits unsigned first; a negative one, such as a pivot left of the
    // picture, would otherwise spread its sign over the upper half and swamp the other value.
    mix(static_cast<std::uint32_t>(key.srcX) | (std::uint64_t(static_cast<std::uint32_t>(key.srcY)) << 32));
    mix(static_cast<std::uint32_t>(key.srcW) | (std::uint64_t(static_cast<std::uint32_t>(key.srcH)) << 32));
    mix(static_cast<std::uint32_t>(key.width) | (std::uint64_t(static_cast<std::uint32_t>(key.height)) << 32));
    mix(static_cast<std::uint32_t>(key.pivotX) | (std::uint64_t(static_cast<std::uint32_t>(key.pivotY)) << 32));
    // The fields do not overlap: tint fills bits 0 to 23, the angle up to 359 needs nine bits from
    // 24, and the flips sit at 40 and 41. A field added to Key belongs in this hash too, or keys
    // differing only there collide.
    mix(std::uint64_t(key.tint) | (std::uint64_t(key.angle) << 24) | (std::uint64_t(key.flipX) << 40) |
        (std::uint64_t(key.flipY) << 41));
    return static_cast<std::size_t>(h);
}

// The surfaces are raw pointers, so they have to be freed here; copying is deleted, which keeps
// two caches from freeing the same ones.
ScaledPictureCache::~ScaledPictureCache() { Clear(); }

ScaledPictureCache::Picture ScaledPictureCache::MakePart(const Bitmap& bitmap, const Key& key, int visibleX,
                                                         int visibleY, int visibleW, int visibleH) {
    // Comes before anything that divides by the sizes or reads pixels.
    if (!Drawable(bitmap, key)) return {};
    const SDL_Rect bounds = Bounds(key);
    const SDL_Rect wanted{visibleX, visibleY, visibleW, visibleH};
    SDL_Rect part;
    if (!SDL_IntersectRect(&bounds, &wanted, &part)) return {};
    bool opaque = false;
    // All of an unturned picture shows: SDL stretches it faster than Draw would.
    SDL_Surface* surface = key.angle == 0 && SDL_RectEquals(&part, &bounds) ? Stretch(bitmap, key, opaque) : nullptr;
    if (!surface) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return {};
        // Draw starts at the part's own offset, so a clipped part holds the same pixels as that
        // area of a full Draw. SDL's pitch is in bytes, Draw's in pixels, hence the division by 4.
        opaque = Draw(bitmap, key, part.x, part.y, part.w, part.h, static_cast<std::uint32_t*>(surface->pixels),
                      surface->pitch / 4);
    }
    // An opaque picture can be copied without reading what lies beneath it, while any other has to
    // be blended.
    SDL_SetSurfaceBlendMode(surface, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(surface, 0);
    return Picture{surface, part.x, part.y, opaque, 0.0, static_cast<std::size_t>(part.w) * part.h * 4};
}

const ScaledPictureCache::Picture* ScaledPictureCache::Get(const Bitmap& bitmap, const Key& key, double nowSeconds) {
    // The pointer returned leads into the map. Later insertions leave it valid, but it dies when
    // EndFrame, DropUnusedSince or Clear removes the picture.
    auto found = m_pictures.find(key);
    if (found != m_pictures.end()) {
        found->second.lastUsed = nowSeconds;
        return &found->second;
    }
    // Drawn twice in this frame (a crowd of one sprite) or again after the last: it repeats.
    const bool again = !m_seenThisFrame.insert(key).second;
    // A key first asked for in frame 1 gets nullptr; a second request in frame 1, or the first in
    // frame 2, goes on to make the picture. A key that skips a frame starts over.
    if (!again && !m_seenLastFrame.count(key)) return nullptr;
    const SDL_Rect bounds = Bounds(key);
    const std::size_t bytes = static_cast<std::size_t>(bounds.w) * bounds.h * 4;
    // A picture bigger than the whole cache is made part by part, every frame.
    if (bytes > kMaxBytes) return nullptr;
    Picture picture = MakePart(bitmap, key, bounds.x, bounds.y, bounds.w, bounds.h);
    // Nothing is stored on failure, so a later request tries again.
    if (!picture.surface) return nullptr;
    picture.lastUsed = nowSeconds;
    // The total may pass kMaxBytes here; it is brought down only in EndFrame, so pictures handed
    // out during the frame are not evicted by later requests.
    m_bytes += picture.bytes;
    ++m_made;
    return &m_pictures.emplace(key, picture).first->second;
}

void ScaledPictureCache::Touch(const Key& key, double nowSeconds) {
    // Stands in for Get when a frame is repeated without drawing. Without it, kept pictures would
    // age out while still on screen, and keys seen only once would lose their sighting and start
    // over.
    auto found = m_pictures.find(key);
    if (found != m_pictures.end())
        found->second.lastUsed = nowSeconds;
    else
        m_seenThisFrame.insert(key);
}

void ScaledPictureCache::EndFrame(double nowSeconds) {
    // Swap first, then clear: this frame's sightings become the last frame's, and the older set is
    // the one emptied.
    m_seenLastFrame.swap(m_seenThisFrame);
    m_seenThisFrame.clear();
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        // A picture unused for exactly kKeepSeconds still stays. Its bytes and surface are
        // released before erase, which destroys the entry and gives the next iterator.
        if (nowSeconds - it->second.lastUsed > kKeepSeconds) {
            m_bytes -= it->second.bytes;
            SDL_FreeSurface(it->second.surface);
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    // Removes one picture at a time until the total fits: at 100 MiB against the limit of 96,
    // dropping an oldest picture of 8 leaves 92 and ends the loop. Pictures drawn in this frame
    // can go too if they alone exceed the limit.
    while (m_bytes > kMaxBytes && !m_pictures.empty()) {
        auto oldest = std::min_element(m_pictures.begin(), m_pictures.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        m_bytes -= oldest->second.bytes;
        SDL_FreeSurface(oldest->second.surface);
        m_pictures.erase(oldest);
    }
}

void ScaledPictureCache::DropUnusedSince(double seconds) {
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        // A picture drawn at exactly `seconds` stays. The sightings are left alone, so a dropped
        // key may be made again at its next request.
        if (it->second.lastUsed < seconds) {
            m_bytes -= it->second.bytes;
            SDL_FreeSurface(it->second.surface);
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledPictureCache::Clear() {
    // Surfaces are freed while the map still holds their pointers, since Picture has no destructor
    // to do it. The count of pictures made is kept, as it runs from start-up.
    for (auto& [key, picture] : m_pictures) SDL_FreeSurface(picture.surface);
    m_pictures.clear();
    m_seenLastFrame.clear();
    m_seenThisFrame.clear();
    m_bytes = 0;
}

}  // namespace tw
