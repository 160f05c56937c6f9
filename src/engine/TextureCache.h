#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/Bitmap.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tw {

/// Textures of bitmaps, by Bitmap id: a bitmap becomes a texture the first time it is drawn and stays
/// one while it keeps being drawn; textures unused for a few seconds are freed.
class TextureCache {
public:
    static constexpr double kKeepSeconds = 3.0;

    explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of `bitmap`, made now if needed; nullptr for an empty bitmap or without a renderer.
    SDL_Texture* Get(const Bitmap& bitmap, double nowSeconds);
    /// Marks the texture of bitmap `id`, if there is one, as used at `nowSeconds`.
    void Touch(std::uint64_t id, double nowSeconds);
    /// Frees the textures last used more than kKeepSeconds before `nowSeconds`.
    void Evict(double nowSeconds);
    void Clear();

    int size() const { return static_cast<int>(m_entries.size()); }
    /// Bytes of pixels the textures hold.
    std::size_t bytesUsed() const { return m_bytes; }
    /// Textures made since start-up (one per cache miss).
    std::uint64_t texturesMade() const { return m_made; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        double lastUsed = 0.0;
        std::size_t bytes = 0;
    };

    SDL_Renderer* m_renderer;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_made = 0;
    std::size_t m_bytes = 0;
};

}  // namespace tw
