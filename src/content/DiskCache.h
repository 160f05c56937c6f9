#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Bitmap.h"

namespace tw {

/// Generated pictures and sounds kept on disk between runs, so that a launch decodes what an earlier
/// launch drew. Entries live in a folder named after the content version (a digest of the sources that
/// draw them), so a build that would draw differently never reads an older build's pictures. Pictures
/// are PNG files, sounds raw samples; both end in a trailer holding the entry's key, its name and a
/// checksum, so a damaged, torn or misplaced file is refused and drawn again. Every failure (a missing,
/// full or read-only folder) only means the entry is drawn again: nothing here throws.
class DiskCache {
public:
    /// Entries under `folder`/`version`.
    explicit DiskCache(std::string folder, std::string version = BuildVersion());

    std::optional<Bitmap> LoadPicture(const std::string& key) const;
    /// Writes the picture (atomically: a temporary file renamed into place); false when it could not.
    bool SavePicture(const std::string& key, const Bitmap& picture) const;
    std::optional<AudioClip> LoadSound(const std::string& key) const;
    bool SaveSound(const std::string& key, const AudioClip& clip) const;

    /// Deletes the folders of other content versions, which this build will never read.
    void RemoveOtherVersions() const;

    /// The file that holds `key`'s entry.
    std::string PathOf(const std::string& key, const char* extension) const;
    const std::string& folder() const { return m_folder; }

    /// The content version of this build.
    static std::string BuildVersion();
    /// The per-user cache folder: TARNWHISTLE_CACHE_DIR, else $XDG_CACHE_HOME/Tarnwhistle, else
    /// ~/.cache/Tarnwhistle; empty when none can be named.
    static std::string UserFolder();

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
