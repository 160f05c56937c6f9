/*
 * Turns bitmaps into SDL textures on demand and keeps them in a map keyed by bitmap id. Get finds
 * or makes an entry, Get and Touch stamp it with the caller's time, and Evict frees entries whose
 * stamp is too old. The times passed in must come from one clock, or the ages mean nothing.
 */
#include "engine/TextureCache.h"

#include <SDL.h>

#include <string>

#include "engine/Log.h"

namespace tw {

TextureCache::~TextureCache() { Clear(); }

SDL_Texture* TextureCache::Get(const Bitmap& bitmap, double nowSeconds) {
    if (!m_renderer || bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
    // A hit is decided by id alone: pixels changed under the same id would still give the old
    // texture.
    auto found = m_entries.find(bitmap.id);
    if (found != m_entries.end()) {
        found->second.lastUsed = nowSeconds;
        return found->second.texture;
    }
    // SDL reads width * height * 4 bytes below, so a shorter buffer must stop here.
    if (bitmap.pixels.size() < static_cast<size_t>(bitmap.width) * bitmap.height * 4) {
        Log::Error("bitmap \"" + bitmap.name + "\" has fewer pixels than its size says; not drawn");
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (!texture) {
        Log::Error("cannot make a texture for bitmap \"" + bitmap.name + "\": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const std::size_t bytes = static_cast<std::size_t>(bitmap.width) * bitmap.height * 4;
    m_entries.emplace(bitmap.id, Entry{texture, nowSeconds, bytes});
    m_bytes += bytes;
    ++m_made;
    return texture;
}

void TextureCache::Evict(double nowSeconds) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Strictly older: an entry stamped at 10.0 survives at 13.0 and goes just after.
        if (nowSeconds - it->second.lastUsed > kKeepSeconds) {
            m_bytes -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Must run while the renderer lives, since destroying an SDL renderer frees its textures too. The
// m_made count is kept.
void TextureCache::Clear() {
    for (auto& [id, entry] : m_entries) SDL_DestroyTexture(entry.texture);
    m_entries.clear();
    m_bytes = 0;
}

void TextureCache::Touch(std::uint64_t id, double nowSeconds) {
    auto found = m_entries.find(id);
    if (found != m_entries.end()) found->second.lastUsed = nowSeconds;
}

}  // namespace tw
