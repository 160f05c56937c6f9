/*
 * Blurs pictures with a horizontal and then a vertical sliding window, which adds one sample and
 * drops one per step whatever the radius. Apply() carries premultiplied 16-bit values between the
 * passes, and VerticalPass divides the alpha out again. Cached() puts a lookup in front: on a miss
 * it cuts out the region, shrinks it for wide radii, blurs it and stores the result. The cache and
 * its counter are globals without a lock, so calls must not overlap between threads.
 */
#include "engine/Blur.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace tw {
namespace {

// Holds the region after rounding and clamping and the radius as requested, before any shrinking.
// Requests that round to the same pixels share an entry, while a bitmap given a new id by Touch()
// misses.
struct Key {
    std::uint64_t id;
    int x, y, w, h, radius;
    bool operator==(const Key&) const = default;
};

struct Entry {
    Key key;
    std::shared_ptr<const Bitmap> bitmap;
};

std::list<Entry> g_cache;  // most recently used first
std::uint64_t g_made = 0;

// Sums stay within 32 bits: 65025 (a premultiplied channel) times a window of at most 2 * 4096 + 1.
constexpr int kMaxRadius = 4096;

/// Box average along each row of premultiplied colour (colour times alpha, 0..65025; alpha 0..255),
/// edges clamped. Premultiplying here saves a full-size buffer.
void HorizontalPass(const Bitmap& source, std::vector<std::uint16_t>& out, int radius) {
    const int width = source.width;
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    // The row with `radius` copies of its end pixels on each side, so the sliding loop needs no clamping.
    const int padded = width + 2 * radius + 1;
    // With radius 1, a row a b c is laid out as a a b c c c, so the first window is a a b.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(padded) * 4);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* src = source.At(0, y);
        for (int i = 0; i < padded; ++i) {
            const std::uint8_t* p = src + std::clamp(i - radius, 0, width - 1) * 4;
            const std::uint32_t alpha = p[3];
            std::uint32_t* q = &row[static_cast<std::size_t>(i) * 4];
            q[0] = p[0] * alpha;
            q[1] = p[1] * alpha;
            q[2] = p[2] * alpha;
            q[3] = alpha;
        }
        // The first window covers entries 0 to 2 * radius, which centres it on pixel 0.
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int i = 0; i < 2 * radius + 1; ++i) {
            s0 += row[i * 4];
            s1 += row[i * 4 + 1];
            s2 += row[i * 4 + 2];
            s3 += row[i * 4 + 3];
        }
        std::uint16_t* dst = &out[static_cast<std::size_t>(y) * width * 4];
        const std::uint32_t* drop = row.data();
        const std::uint32_t* add = row.data() + (2 * radius + 1) * 4;
        for (int x = 0; x < width; ++x, drop += 4, add += 4, dst += 4) {
            // Adding 0.5 rounds to nearest; an average is at most 65025 and so fits 16 bits.
            dst[0] = static_cast<std::uint16_t>(static_cast<float>(s0) * scale + 0.5f);
            dst[1] = static_cast<std::uint16_t>(static_cast<float>(s1) * scale + 0.5f);
            dst[2] = static_cast<std::uint16_t>(static_cast<float>(s2) * scale + 0.5f);
            dst[3] = static_cast<std::uint16_t>(static_cast<float>(s3) * scale + 0.5f);
            if (x + 1 == width) break;  // `add` would step past the padding
            // The difference may wrap below zero, but unsigned arithmetic is modular, so the sum
            // still comes out right.
            s0 += add[0] - drop[0];
            s1 += add[1] - drop[1];
            s2 += add[2] - drop[2];
            s3 += add[3] - drop[3];
        }
    }
}

/// Box average down each column, walking whole rows so memory is read in order, then back to straight
/// colour in `result`.
void VerticalPass(const std::vector<std::uint16_t>& in, Bitmap& result, int radius) {
    const int height = result.height;
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    const std::size_t rowSize = static_cast<std::size_t>(result.width) * 4;
    auto row = [&](int y) { return &in[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * rowSize]; };
    std::vector<std::uint32_t> sum(rowSize);
    // Row 0 counts once for itself and once for each of the `radius` clamped rows above it. With
    // radius 2 that is three times row 0, then rows 1 and 2 below: five rows in all.
    for (std::size_t i = 0; i < rowSize; ++i) sum[i] = row(0)[i] * static_cast<std::uint32_t>(radius + 1);
    for (int y = 1; y <= radius; ++y) {
        const std::uint16_t* r = row(y);
        for (std::size_t i = 0; i < rowSize; ++i) sum[i] += r[i];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = result.At(0, y);
        for (std::size_t i = 0; i < rowSize; i += 4) {
            const std::uint32_t alphaSum = sum[i + 3];
            const float alpha = static_cast<float>(alphaSum) * scale;
            // Alpha that would round to 0 clears the whole pixel, which also keeps a zero alpha
            // sum out of the division.
            if (alpha >= 0.5f) {
                // Colour over alpha undoes the premultiplication; the window sizes cancel.
                const float unmultiply = 1.0f / static_cast<float>(alphaSum);
                // Take radius 1, with columns of opaque red 255 between transparent ones: the
                // colour sum is 65025 and the alpha sum 255, so red stays 255 while alpha falls to
                // 85.
                dst[i] = static_cast<std::uint8_t>(
                    std::min(255.0f, static_cast<float>(sum[i]) * unmultiply + 0.5f));
                dst[i + 1] = static_cast<std::uint8_t>(
                    std::min(255.0f, static_cast<float>(sum[i + 1]) * unmultiply + 0.5f));
                dst[i + 2] = static_cast<std::uint8_t>(
                    std::min(255.0f, static_cast<float>(sum[i + 2]) * unmultiply + 0.5f));
                dst[i + 3] = static_cast<std::uint8_t>(std::min(255.0f, alpha + 0.5f));
            } else {
                dst[i] = dst[i + 1] = dst[i + 2] = dst[i + 3] = 0;
            }
        }
        // Moves the window down a row. Both ends are clamped, so near the bottom the last row is
        // added repeatedly.
        const std::uint16_t* add = row(y + radius + 1);
        const std::uint16_t* drop = row(y - radius);
        for (std::size_t i = 0; i < rowSize; ++i) sum[i] += add[i] - drop[i];
    }
}

/// `source` shrunk by a whole factor, each pixel the alpha-weighted average of its block.
Bitmap Shrink(const Bitmap& source, int factor) {
    // Rounding up gives a partial block at the right or bottom its own pixel: width 10 at factor 3
    // becomes 4, the last covering a single column.
    const int width = (source.width + factor - 1) / factor;
    const int height = (source.height + factor - 1) / factor;
    Bitmap result = Bitmap::Make(width, height, source.name);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            std::uint32_t count = 0;
            for (int sy = y * factor; sy < std::min((y + 1) * factor, source.height); ++sy) {
                for (int sx = x * factor; sx < std::min((x + 1) * factor, source.width); ++sx) {
                    const std::uint8_t* p = source.At(sx, sy);
                    for (int c = 0; c < 3; ++c) sum[c] += std::uint32_t{p[c]} * p[3];
                    sum[3] += p[3];
                    ++count;
                }
            }
            std::uint8_t* out = result.At(x, y);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
            // Partial blocks divide by the pixels they really hold. As the size was rounded up
            // from the source, `count` is at least 1.
            out[3] = static_cast<std::uint8_t>((sum[3] + count / 2) / count);
        }
    }
    return result;
}

}  // namespace

Bitmap Blur::Apply(const Bitmap& source, int radius) {
    Bitmap result = Bitmap::Make(source.width, source.height, source.name);
    // The passes clamp indices to size - 1, which needs at least one pixel each way.
    if (source.width <= 0 || source.height <= 0) return result;
    if (radius <= 0) {
        result.pixels = source.pixels;
        return result;
    }
    radius = std::min(radius, kMaxRadius);
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(source.width) * source.height * 4);
    HorizontalPass(source, rows, radius);
    VerticalPass(rows, result, radius);
    return result;
}

std::shared_ptr<const Bitmap> Blur::Cached(const Bitmap& source, const RectF& region, int radius) {
    RectF r = region.empty()
                  ? RectF{0, 0, static_cast<float>(source.width), static_cast<float>(source.height)}
                  : region;
    // The corner is clamped first so the size can be limited to what remains: x 90 and width 20 in
    // a 100-pixel-wide bitmap leave a width of 10.
    const int x = std::clamp(static_cast<int>(std::lround(r.x)), 0, source.width);
    const int y = std::clamp(static_cast<int>(std::lround(r.y)), 0, source.height);
    const int w = std::clamp(static_cast<int>(std::lround(r.w)), 0, source.width - x);
    const int h = std::clamp(static_cast<int>(std::lround(r.h)), 0, source.height - y);
    const Key key{source.id, x, y, w, h, std::max(radius, 0)};
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
        if (it->key == key) {
            // splice relinks the node at the front without copying it, marking it as most recently
            // used.
            g_cache.splice(g_cache.begin(), g_cache, it);
            return g_cache.front().bitmap;
        }
    }
    // Cutting before blurring keeps pixels outside the region from bleeding in; the blur repeats
    // the region's own edges instead.
    Bitmap cut = Bitmap::Make(w, h, source.name);
    for (int row = 0; row < h; ++row)
        std::copy_n(source.At(x, y + row), static_cast<std::size_t>(w) * 4, cut.At(0, row));
    // A wide blur keeps no fine detail, so it is made at a reduced size (drawn stretched, smoothly):
    // a full-screen picture then costs a few milliseconds instead of tens.
    const int factor = std::max(1, key.radius / kShrinkPerRadius);
    if (factor > 1) cut = Shrink(cut, factor);
    // The radius shrinks with the picture. Radius 10 gives factor 3 and a blur of radius 3 on a
    // third of the size; radius 5 gives factor 1 and stays at full size.
    const int shrunkRadius = static_cast<int>(std::lround(static_cast<double>(key.radius) / factor));
    auto blurred = std::make_shared<const Bitmap>(Apply(cut, shrunkRadius));
    ++g_made;
    g_cache.push_front(Entry{key, blurred});
    // One entry is added per miss, so removing one is enough. Callers still holding the evicted
    // picture keep it alive through their shared pointer.
    if (static_cast<int>(g_cache.size()) > kCacheLimit) g_cache.pop_back();
    return blurred;
}

int Blur::cacheSize() { return static_cast<int>(g_cache.size()); }

std::uint64_t Blur::made() { return g_made; }

// Leaves the made() counter running.
void Blur::ClearCache() { g_cache.clear(); }

}  // namespace tw
