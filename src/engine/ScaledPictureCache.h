#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/Bitmap.h"

struct SDL_Surface;

namespace tw {

/// Pictures as the software renderer puts them on screen: a bitmap region scaled to a whole-pixel size,
/// mirrored, tinted and turned, in the screen's pixel format, so that drawing one is a plain blit.
///
/// SDL's software renderer stretches, swaps channels and turns on every draw; a picture drawn the same
/// way two frames running (or twice in a frame) is made once here and kept while it is drawn. A first sight is made only in
/// the part that shows and not kept, so a tween that scales something every frame costs no memory.
class ScaledPictureCache {
public:
    /// How a picture is drawn, in whole pixels and a rounded angle: what makes two draws look alike.
    struct Key {
        std::uint64_t bitmapId = 0;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int width = 0, height = 0;  ///< the destination's size
        int angle = 0;              ///< whole degrees, counter-clockwise as seen, 0..359
        int pivotX = 0, pivotY = 0;  ///< from the destination's top-left, for a turned picture
        std::uint32_t tint = 0xFFFFFF;  ///< 0xRRGGBB multiplied in
        bool flipX = false;
        bool flipY = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    /// A made picture, placed `offsetX`, `offsetY` pixels from the destination's top-left corner.
    struct Picture {
        SDL_Surface* surface = nullptr;
        int offsetX = 0;
        int offsetY = 0;
        bool opaque = false;
        double lastUsed = 0.0;
        std::size_t bytes = 0;
    };

    static constexpr double kKeepSeconds = 3.0;
    /// Beyond this the pictures longest unused go first (a 1080x1920 screen is 8 MB).
    static constexpr std::size_t kMaxBytes = std::size_t{96} << 20;

    ScaledPictureCache() = default;
    ~ScaledPictureCache();
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    /// The kept picture for `key`, made now when it was also asked for in the last frame or earlier in
    /// this one; nullptr on a first sight (draw it with MakePart) or when the bitmap cannot be drawn.
    const Picture* Get(const Bitmap& bitmap, const Key& key, double nowSeconds);
    /// The part of the picture within `visible` (destination pixels, relative to its top-left), made
    /// now and not kept: the caller frees the surface. Empty surface (nullptr) when nothing shows.
    static Picture MakePart(const Bitmap& bitmap, const Key& key, int visibleX, int visibleY, int visibleW,
                            int visibleH);
    /// Marks the pictures of `key` as still drawn (a frame that repeats the last one draws nothing).
    void Touch(const Key& key, double nowSeconds);
    /// Ends a frame: what went undrawn for kKeepSeconds goes, and the oldest while over kMaxBytes.
    void EndFrame(double nowSeconds);
    void Clear();
    /// Lets go of every picture last drawn before `seconds` (what the scene that went drew alone).
    void DropUnusedSince(double seconds);

    int size() const { return static_cast<int>(m_pictures.size()); }
    std::size_t bytesUsed() const { return m_bytes; }
    /// Pictures kept since start-up (one per miss).
    std::uint64_t picturesMade() const { return m_made; }

private:
    std::unordered_map<Key, Picture, KeyHash> m_pictures;
    std::unordered_set<Key, KeyHash> m_seenLastFrame;
    std::unordered_set<Key, KeyHash> m_seenThisFrame;
    std::size_t m_bytes = 0;
    std::uint64_t m_made = 0;
};

}  // namespace tw
