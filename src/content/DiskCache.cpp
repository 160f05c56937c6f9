#include "content/DiskCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <csignal>
#include <mutex>
#include <tuple>
#include <vector>

#include "content/ContentVersion.h"
#include "content/DataDigest.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// Marks a version folder as the game's own: only folders holding it are ever removed.
constexpr const char* kMarkerName = ".tarnwhistle-cache";
constexpr const char* kMarkerText = "Pictures and sounds drawn by Tarnwhistle; safe to delete.\n";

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

/// Room for the texts of an entry (key, name, numbers) beyond its payload.
constexpr std::size_t kTextRoom = 4096;

/// Reads an entry of at most `maxPayload` bytes and checks its trailer; the payload and texts, or
/// nothing when anything is off. A link, a folder, a pipe or an oversize file is simply no entry.
std::optional<std::pair<Bytes, std::vector<std::string>>> ReadEntry(const std::string& path, const std::string& key,
                                                                    std::size_t maxPayload) {
    std::string raw;
    if (SafeFile::Read(path, raw, maxPayload + kTextRoom + sizeof(Trailer), false) != 0) return std::nullopt;
    Bytes file(raw.begin(), raw.end());
    raw.clear();
    if (file.size() < sizeof(Trailer)) return std::nullopt;
    Trailer trailer;
    std::memcpy(&trailer, file.data() + file.size() - sizeof(Trailer), sizeof(Trailer));
    const std::size_t body = file.size() - sizeof(Trailer);
    if (trailer.magic != kMagic || std::size_t{trailer.payloadBytes} + trailer.textBytes != body) return std::nullopt;
    if (trailer.payloadBytes > maxPayload) return std::nullopt;
    if (Fnv1a(file.data(), body) != trailer.checksum) return std::nullopt;
    std::vector<std::string> texts =
        SplitTexts(reinterpret_cast<const char*>(file.data()) + trailer.payloadBytes, trailer.textBytes);
    // The file name is a digest of the key: a different key here is a collision, not this entry.
    if (texts.empty() || texts[0] != key) return std::nullopt;
    file.resize(trailer.payloadBytes);
    return std::make_pair(std::move(file), std::move(texts));
}

/// The most bytes a PNG of `width` x `height` RGBA pixels can take as the encoder writes it: every row
/// with its filter byte, stored uncompressed at worst, plus the blocks' and chunks' own bytes.
std::size_t PngBound(std::size_t width, std::size_t height) {
    const std::size_t raw = height * (1 + width * 4);
    return raw + raw / 64 + 4096;
}

std::uint32_t BigEndian(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

/// The width and height of a PNG as the cache writes them (8-bit RGBA, not interlaced), read from its
/// header alone; nothing for any other file.
std::optional<std::pair<int, int>> PngSize(const Bytes& png) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 33 || std::memcmp(png.data(), kSignature, 8) != 0) return std::nullopt;
    const std::uint8_t* header = png.data() + 8;
    if (BigEndian(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) return std::nullopt;
    const std::uint32_t width = BigEndian(header + 8), height = BigEndian(header + 12);
    const std::uint8_t depth = header[16], colour = header[17], interlace = header[20];
    if (depth != 8 || colour != 6 || header[18] != 0 || header[19] != 0 || interlace != 0) return std::nullopt;
    if (width == 0 || height == 0 || width > std::uint32_t(DiskCache::kLargestSide) ||
        height > std::uint32_t(DiskCache::kLargestSide))
        return std::nullopt;
    return std::make_pair(int(width), int(height));
}

/// The size a key names in its last part ("ui/panel/384x200"), the way the game keys pictures drawn
/// at a size of the caller's choosing; nothing when the key names none.
std::optional<std::pair<int, int>> SizeInKey(const std::string& key) {
    const std::size_t slash = key.rfind('/');
    const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
    const std::size_t x = last.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == last.size()) return std::nullopt;
    if (last.find_first_not_of("0123456789x") != std::string::npos || last.find('x', x + 1) != std::string::npos)
        return std::nullopt;
    if (x > 5 || last.size() - x - 1 > 5) return std::nullopt;
    return std::make_pair(std::stoi(last.substr(0, x)), std::stoi(last.substr(x + 1)));
}

/// Makes the version folder (mode 0700) with the mark that makes it the game's own; false when it cannot
/// be made, or is not the player's alone.
bool MakeVersionFolder(const std::string& folder) {
    if (SafeFile::MakePrivateFolder(folder)) return false;
    const std::string marker = folder + "/" + kMarkerName;
    const int fd = SafeFile::Create(marker);
    if (fd < 0) return errno == EEXIST;
    const bool written = SafeFile::WriteAll(fd, kMarkerText, std::strlen(kMarkerText)) == 0;
    return ::close(fd) == 0 && written;
}

/// Writes payload, texts and trailer to a temporary file of its own beside `path` and renames it into
/// place, so a reader sees the old entry, no entry or the whole new one. No fsync: a torn file after a
/// power cut fails its checksum and is drawn again, which is all a cache needs.
bool WriteEntry(const std::string& folder, const std::string& path, Bytes payload,
                const std::vector<std::string>& texts) {
    if (!MakeVersionFolder(folder)) return false;
    const std::size_t payloadBytes = payload.size();
    for (const std::string& text : texts) {
        payload.insert(payload.end(), text.begin(), text.end());
        payload.push_back(0);
    }
    Trailer trailer{Fnv1a(payload.data(), payload.size()), static_cast<std::uint32_t>(payloadBytes),
                    static_cast<std::uint32_t>(payload.size() - payloadBytes), kMagic};
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&trailer);
    payload.insert(payload.end(), raw, raw + sizeof(Trailer));

    const std::string temporary = SafeFile::UniqueTempName(path);
    const int fd = SafeFile::Create(temporary);
    if (fd < 0) return false;
    const bool written = SafeFile::WriteAll(fd, payload.data(), payload.size()) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

/// Whether `path` is a real folder (not a link) holding the game's mark, a plain file.
bool MarkedAsOurs(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return ::lstat((path + "/" + kMarkerName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

std::optional<Bitmap> DiskCache::LoadPicture(const std::string& key, int width, int height) const {
    if (width <= 0 || height <= 0) {
        if (auto named = SizeInKey(key)) std::tie(width, height) = *named;
    }
    const bool known = width > 0 && height > 0;
    if (known && (width > kLargestSide || height > kLargestSide)) return std::nullopt;
    const std::size_t bound = known ? PngBound(std::size_t(width), std::size_t(height)) : PngBound(kLargestSide, kLargestSide);
    try {
        auto entry = ReadEntry(PathOf(key, ".png"), key, bound);
        if (!entry || entry->second.size() < 2) return std::nullopt;
        // Checked before decoding: a header that claims more than the game draws for this key is not
        // this picture, whatever its checksum says.
        const auto size = PngSize(entry->first);
        if (!size || (known && *size != std::make_pair(width, height))) return std::nullopt;
        if (entry->first.size() > PngBound(std::size_t(size->first), std::size_t(size->second))) return std::nullopt;
        std::optional<Bitmap> picture = DecodePng(entry->first, entry->second[1]);
        if (picture && (picture->width != size->first || picture->height != size->second)) return std::nullopt;
        return picture;
    } catch (...) {
        return std::nullopt;  // out of memory, say: drawing again is the answer to every failure here
    }
}

bool DiskCache::SavePicture(const std::string& key, const Bitmap& picture) const {
    if (picture.width <= 0 || picture.height <= 0) return false;
    if (picture.width > kLargestSide || picture.height > kLargestSide) return false;  // never read back
    std::optional<Bytes> png = EncodePng(picture);
    return png && WriteEntry(m_folder, PathOf(key, ".png"), std::move(*png), {key, picture.name});
}

std::optional<AudioClip> DiskCache::LoadSound(const std::string& key, const SoundFormat& format) const {
    const std::size_t bound = format.longestSamples * sizeof(std::int16_t);
    try {
        auto entry = ReadEntry(PathOf(key, ".pcm"), key, bound);
        if (!entry || entry->second.size() < 4) return std::nullopt;
        const Bytes& bytes = entry->first;
        AudioClip clip;
        clip.name = entry->second[1];
        // Only the numbers this build writes: anything else is another sound, or made by hand.
        if (entry->second[2] != std::to_string(format.sampleRate) || entry->second[3] != std::to_string(format.channels))
            return std::nullopt;
        clip.sampleRate = format.sampleRate;
        clip.channels = format.channels;
        const std::size_t frameBytes = sizeof(std::int16_t) * std::size_t(format.channels);
        if (bytes.empty() || bytes.size() % frameBytes != 0) return std::nullopt;
        clip.samples.resize(bytes.size() / sizeof(std::int16_t));
        std::memcpy(clip.samples.data(), bytes.data(), bytes.size());
        return clip;
    } catch (...) {
        return std::nullopt;
    }
}

bool DiskCache::SaveSound(const std::string& key, const AudioClip& clip) const {
    const auto* from = reinterpret_cast<const std::uint8_t*>(clip.samples.data());
    Bytes bytes(from, from + clip.samples.size() * sizeof(std::int16_t));
    return WriteEntry(m_folder, PathOf(key, ".pcm"), std::move(bytes),
                      {key, clip.name, std::to_string(clip.sampleRate), std::to_string(clip.channels)});
}

void DiskCache::RemoveOtherVersions() const {
    DIR* dir = ::opendir(m_root.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        // Only folders the game marked as its own: whatever else is kept here is left alone.
        if (name == "." || name == ".." || name == m_version || !MarkedAsOurs(m_root + "/" + name)) continue;
        std::error_code ignored;
        fs::remove_all(m_root + "/" + name, ignored);  // links inside are removed, never followed
    }
    // Entries half written by runs that are gone.
    DIR* own = ::opendir(m_folder.c_str());
    if (own == nullptr) return;
    names.clear();
    while (dirent* entry = ::readdir(own)) names.emplace_back(entry->d_name);
    ::closedir(own);
    for (const std::string& name : names) {
        const std::optional<long> pid = SafeFile::TempNameProcess(name);
        if (pid && ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH) ::unlink((m_folder + "/" + name).c_str());
    }
}

std::string DiskCache::BuildVersion() {
    // The data files read this run draw too: pictures of other data (TARNWHISTLE_ASSETS) are other entries.
    const std::string both = std::string(TW_CONTENT_VERSION) + "/" + GameDataDigest();
    return Hex(Fnv1a(reinterpret_cast<const std::uint8_t*>(both.data()), both.size()));
}

std::string DiskCache::UserFolder() {
    // A folder the player names may be shared (~/.cache itself): the game keeps to a folder of its own.
    if (const char* own = std::getenv("TARNWHISTLE_CACHE_DIR"); own && *own) return std::string(own) + "/Tarnwhistle";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/Tarnwhistle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/Tarnwhistle";
    return {};
}

std::shared_ptr<const DiskCache> DiskCache::OpenUserCache() {
    const std::string folder = UserFolder();
    if (folder.empty()) return nullptr;
    if (const std::optional<std::string> unfit = SafeFile::MakePrivateFolder(folder)) {
        Log::Warning("No cache of drawn pictures: the folder " + folder + " is not used, " + *unfit);
        return nullptr;
    }
    auto cache = std::make_shared<const DiskCache>(folder);
    cache->RemoveOtherVersions();
    return cache;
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
