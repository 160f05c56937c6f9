#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Bitmap.h"

namespace tw {

/// Generated pictures and sounds kept on disk between runs, so that a launch decodes what an earlier
/// launch drew. Entries live in a folder named after the content version (a digest of the sources that
/// draw them and of the data files this run read), so a build or data that would draw differently never
/// reads another's pictures. Pictures are PNG files, sounds raw samples; both end in a trailer holding
/// the entry's key, its name and a checksum, so a damaged, torn or misplaced file is refused and drawn
/// again, and an entry's size and format are checked against what the game draws for its key before
/// anything is decoded. Every failure (a missing, full or read-only folder, a link or a folder in an
/// entry's place) only means the entry is drawn again: nothing here throws.
class DiskCache {
public:
    /// No picture the game draws is wider or taller than this; nothing larger is read back.
    static constexpr int kLargestSide = 2048;

    /// What the game's sounds are: a cache entry of another rate or layout, or longer, is not one.
    struct SoundFormat {
        int sampleRate = 44100;
        int channels = 2;
        std::size_t longestSamples = std::size_t{60} * 44100 * 2;  ///< a minute of stereo
    };

    /// Entries under `folder`/`version`; `folder` is the game's own (see UserFolder).
    explicit DiskCache(std::string folder, std::string version = BuildVersion());

    /// The picture of `key`, if an entry holds one of exactly `width` x `height` pixels. With no size
    /// given, the size the key's last part names ("ui/panel/384x200"), else at most kLargestSide a side.
    std::optional<Bitmap> LoadPicture(const std::string& key, int width = 0, int height = 0) const;
    /// Writes the picture (atomically: a temporary file renamed into place); false when it could not.
    bool SavePicture(const std::string& key, const Bitmap& picture) const;
    std::optional<AudioClip> LoadSound(const std::string& key, const SoundFormat& format) const;
    std::optional<AudioClip> LoadSound(const std::string& key) const { return LoadSound(key, SoundFormat()); }
    bool SaveSound(const std::string& key, const AudioClip& clip) const;

    /// Deletes the folders of other content versions that the game marked as its own (never anything
    /// else in the folder), and the half-written entries of runs that are gone.
    void RemoveOtherVersions() const;

    /// The file that holds `key`'s entry.
    std::string PathOf(const std::string& key, const char* extension) const;
    const std::string& folder() const { return m_folder; }

    /// The content version of this build.
    static std::string BuildVersion();
    /// The per-user cache folder, always one of the game's own: $TARNWHISTLE_CACHE_DIR/Tarnwhistle, else
    /// $XDG_CACHE_HOME/Tarnwhistle, else ~/.cache/Tarnwhistle; empty when none can be named.
    static std::string UserFolder();
    /// The cache in UserFolder, made private (0700) when missing and cleared of other versions; none
    /// (logged) when no folder can be named or it is not the player's alone.
    static std::shared_ptr<const DiskCache> OpenUserCache();

    /// The cache the game's generators use; none unless the game installed one (tests and tools draw
    /// everything afresh).
    static std::shared_ptr<const DiskCache> Current();
    static void Install(std::shared_ptr<const DiskCache> cache);

private:
    std::string m_root;
    std::string m_folder;
    std::string m_version;
};

}  // namespace tw
