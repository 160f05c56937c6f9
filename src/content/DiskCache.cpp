#include "content/DiskCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "content/ContentVersion.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// Ends every entry: the file is payload, then the texts, then this trailer.
constexpr std::array<char, 8> kMagic{'T', 'W', 'C', 'A', 'C', 'H', 'E', '1'};
struct Trailer {
    std::uint64_t checksum;      ///< of everything before the trailer
    std::uint32_t payloadBytes;  ///< the PNG or the samples
    std::uint32_t textBytes;     ///< the texts after the payload: key, name, numbers, NUL-separated
    std::array<char, 8> magic;
};

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15u];
    return text;
}

std::vector<std::string> SplitTexts(const char* data, std::size_t size) {
    std::vector<std::string> texts;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            texts.push_back(std::move(current));
            current.clear();
        } else {
            current += data[i];
        }
    }
    return texts;
}

/// Reads an entry and checks its trailer; the payload and texts, or nothing when anything is off.
std::optional<std::pair<Bytes, std::vector<std::string>>> ReadEntry(const std::string& path,
                                                                    const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < sizeof(Trailer)) return std::nullopt;
    Trailer trailer;
    std::memcpy(&trailer, file.data() + file.size() - sizeof(Trailer), sizeof(Trailer));
    const std::size_t body = file.size() - sizeof(Trailer);
    if (trailer.magic != kMagic || std::size_t{trailer.payloadBytes} + trailer.textBytes != body) return std::nullopt;
    if (Fnv1a(file.data(), body) != trailer.checksum) return std::nullopt;
    std::vector<std::string> texts =
        SplitTexts(reinterpret_cast<const char*>(file.data()) + trailer.payloadBytes, trailer.textBytes);
    // The file name is a digest of the key: a different key here is a collision, not this entry.
    if (texts.empty() || texts[0] != key) return std::nullopt;
    file.resize(trailer.payloadBytes);
    return std::make_pair(std::move(file), std::move(texts));
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Writes payload, texts and trailer to a temporary file beside `path` and renames it into place, so a
/// reader sees the old entry, no entry or the whole new one. No fsync: a torn file after a power cut
/// fails its checksum and is drawn again, which is all a cache needs.
bool WriteEntry(const std::string& folder, const std::string& path, Bytes payload,
                const std::vector<std::string>& texts) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    const std::size_t payloadBytes = payload.size();
    for (const std::string& text : texts) {
        payload.insert(payload.end(), text.begin(), text.end());
        payload.push_back(0);
    }
    Trailer trailer{Fnv1a(payload.data(), payload.size()), static_cast<std::uint32_t>(payloadBytes),
                    static_cast<std::uint32_t>(payload.size() - payloadBytes), kMagic};
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&trailer);
    payload.insert(payload.end(), raw, raw + sizeof(Trailer));

    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, payload.data(), payload.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void InitPng() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

/// An SDL stream that appends what is written to a byte vector.
SDL_RWops* VectorWriter(Bytes& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(static_cast<Bytes*>(s->hidden.unknown.data1)->size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // Only asked where it stands: the PNG writer never goes back.
        const auto size = static_cast<Sint64>(static_cast<Bytes*>(s->hidden.unknown.data1)->size());
        return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? size : -1;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<Bytes*>(s->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return stream;
}

std::optional<Bytes> EncodePng(const Bitmap& picture) {
    InitPng();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return std::nullopt;
    Bytes png;
    SDL_RWops* stream = VectorWriter(png);
    const int result = stream ? IMG_SavePNG_RW(surface, stream, 1) : -1;
    SDL_FreeSurface(surface);
    if (result != 0 || png.empty()) return std::nullopt;
    return png;
}

std::optional<Bitmap> DecodePng(const Bytes& png, std::string name) {
    InitPng();
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    if (!stream) return std::nullopt;
    SDL_Surface* loaded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<Bitmap> bitmap;
    if (rgba->w > 0 && rgba->h > 0) {
        bitmap = Bitmap::Make(rgba->w, rgba->h, std::move(name));
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(bitmap->pixels.data() + row * static_cast<std::size_t>(y),
                        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * y,
                        row);
    }
    SDL_FreeSurface(rgba);
    return bitmap;
}

std::mutex g_currentMutex;
std::shared_ptr<const DiskCache> g_current;

}  // namespace

DiskCache::DiskCache(std::string folder, std::string version)
    : m_root(std::move(folder)), m_folder(m_root + "/" + version), m_version(std::move(version)) {}

std::string DiskCache::PathOf(const std::string& key, const char* extension) const {
    return m_folder + "/" + Hex(Fnv1a(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())) + extension;
}

std::optional<Bitmap> DiskCache::LoadPicture(const std::string& key) const {
    auto entry = ReadEntry(PathOf(key, ".png"), key);
    if (!entry || entry->second.size() < 2) return std::nullopt;
    return DecodePng(entry->first, entry->second[1]);
}

bool DiskCache::SavePicture(const std::string& key, const Bitmap& picture) const {
    if (picture.width <= 0 || picture.height <= 0) return false;
    std::optional<Bytes> png = EncodePng(picture);
    return png && WriteEntry(m_folder, PathOf(key, ".png"), std::move(*png), {key, picture.name});
}

std::optional<AudioClip> DiskCache::LoadSound(const std::string& key) const {
    auto entry = ReadEntry(PathOf(key, ".pcm"), key);
    if (!entry || entry->second.size() < 4) return std::nullopt;
    const Bytes& bytes = entry->first;
    AudioClip clip;
    clip.name = entry->second[1];
    clip.sampleRate = std::atoi(entry->second[2].c_str());
    clip.channels = std::atoi(entry->second[3].c_str());
    if (clip.sampleRate <= 0 || clip.channels <= 0 || bytes.size() % sizeof(std::int16_t) != 0) return std::nullopt;
    clip.samples.resize(bytes.size() / sizeof(std::int16_t));
    std::memcpy(clip.samples.data(), bytes.data(), bytes.size());
    return clip;
}

bool DiskCache::SaveSound(const std::string& key, const AudioClip& clip) const {
    const auto* from = reinterpret_cast<const std::uint8_t*>(clip.samples.data());
    Bytes bytes(from, from + clip.samples.size() * sizeof(std::int16_t));
    return WriteEntry(m_folder, PathOf(key, ".pcm"), std::move(bytes),
                      {key, clip.name, std::to_string(clip.sampleRate), std::to_string(clip.channels)});
}

void DiskCache::RemoveOtherVersions() const {
    std::error_code error;
    for (fs::directory_iterator it(m_root, error), end; !error && it != end; it.increment(error)) {
        // Only folders shaped like a version: whatever else a player keeps here is left alone.
        const std::string name = it->path().filename().string();
        if (name == m_version || name.size() != m_version.size() || !it->is_directory()) continue;
        if (name.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

std::string DiskCache::BuildVersion() { return TW_CONTENT_VERSION; }

std::string DiskCache::UserFolder() {
    if (const char* own = std::getenv("TARNWHISTLE_CACHE_DIR"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/Tarnwhistle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/Tarnwhistle";
    return {};
}

std::shared_ptr<const DiskCache> DiskCache::Current() {
    std::lock_guard lock(g_currentMutex);
    return g_current;
}

void DiskCache::Install(std::shared_ptr<const DiskCache> cache) {
    std::lock_guard lock(g_currentMutex);
    g_current = std::move(cache);
}

}  // namespace tw
