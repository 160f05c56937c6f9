#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/CharacterData.h"
#include "content/PickupArt.h"
#include "content/ThemeArt.h"
#include "content/ThemeData.h"
#include "content/UiArt.h"
#include "engine/Bitmap.h"

namespace tw {

class DiskCache;

/// The generated pictures by key: each is drawn on its first request (or read back from the disk
/// cache) and then kept, shared, for the rest of the run; a loose picture (a level theme's, a panel's)
/// is kept only while something shows it, and drawn again when it is asked for after that. Pictures the game will surely need can be drawn ahead on worker threads
/// (`DrawAhead`), so that start-up spreads its drawing over every core; the drawing itself is pure,
/// so a picture is the same whichever thread drew it.
class ArtCache {
public:
    using Picture = std::shared_ptr<const Bitmap>;
    /// One picture to draw: its key and how to draw it (everything it needs captured by value).
    struct Job {
        std::string key;
        std::function<Bitmap()> draw;
        /// Kept only while its users hold it, rather than for the whole run.
        bool loose = false;
        /// The size `draw` makes, when known: a disk cache entry of another size is not this picture.
        int width = 0;
        int height = 0;
    };

    ArtCache() = default;
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;
    ~ArtCache();

    /// The picture of `key`, drawn by `draw` the first time. A picture being drawn ahead is waited
    /// for; one still waiting its turn is drawn here at once.
    Picture Get(const std::string& key, const std::function<Bitmap()>& draw, int width = 0, int height = 0);
    /// Starts drawing `jobs` on worker threads, in order; those already kept or on their way are
    /// skipped.
    void DrawAhead(std::vector<Job> jobs);
    /// What fetches `job`'s picture when it is first shown (a loose picture). While the cache does not
    /// wait for late pictures, the first fetches start the drawing on a worker and give nothing until
    /// it is done, so a frame never waits for it.
    std::function<Picture()> Later(Job job);
    /// The picture of `job` if it is ready; otherwise starts drawing it ahead and gives nothing.
    Picture TryGet(const Job& job);
    /// Whether `Later` pictures are waited for (the default, so that headless runs are deterministic).
    void SetWaitsForLatePictures(bool wait);
    bool Contains(const std::string& key) const;
    std::size_t Count() const;
    /// Memory held by the pixels of every kept picture.
    std::size_t BytesUsed() const;
    /// Forgets every picture, after the drawing ahead has finished.
    void Clear();

    Job StickerJob(const CharacterData& character) const;
    Job StickerBackgroundJob(const CharacterData& character) const;
    Job BehindJob(const CharacterData& character) const;
    Job ShapeJob(Shape shape) const;
    Job StepJob(const ThemeData& theme, StepSprite sprite) const;
    Job LayerJob(const ThemeData& theme, BackgroundLayer layer) const;
    Job DecorationJob(const ThemeData& theme, DecorationKind kind) const;

    Picture Sticker(const CharacterData& character);
    Picture Frame(const CharacterData& character, int frame);
    Picture StickerBackground(const CharacterData& character);
    Picture Behind(const CharacterData& character);
    Picture ShapePicture(Shape shape);

    Picture Step(const ThemeData& theme, StepSprite sprite);
    Picture Layer(const ThemeData& theme, BackgroundLayer layer);
    Picture Decoration(const ThemeData& theme, DecorationKind kind);

    Picture PickupPicture(Pickup pickup);
    Picture Button(ButtonColor color);
    Picture RoundButton(ButtonColor color);
    Picture Panel();
    Picture IconGlyph(Icon icon);
    Picture TimeBarFrame();
    Picture TimeBarFill();
    Picture TimeBarStripes();
    Picture Banner();

    /// The cache the game draws from.
    static ArtCache& Shared();

    Picture Get(const Job& job);

private:
    struct Entry {
        Picture kept;  ///< held by the cache: always, or for a loose picture until its first user
        std::weak_ptr<const Bitmap> seen;
        bool loose = false;
    };
    /// The picture of `key` if it is still alive; hands a loose one over to a `loose` caller, and keeps
    /// it for the run from then on for any other. Lock held.
    Picture Live(const std::string& key, bool loose);
    bool IsLive(const std::string& key) const;
    /// Draws `job` and keeps the picture; called without the lock held.
    Picture DrawAndKeep(const Job& job);
    /// Starts workers, up to the limit, while there is drawing or saving waiting; called with the lock held.
    void StartWorkers();
    void WorkerLoop();
    void JoinWorkers();

    /// A freshly drawn picture on its way to the disk cache.
    struct Save {
        std::string key;
        Picture picture;
        std::shared_ptr<const DiskCache> disk;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_pictures;
    std::atomic<bool> m_waitsForLatePictures{true};
    /// Pictures on their way: queued for a worker, or being drawn.
    std::map<std::string, std::shared_future<Picture>, std::less<>> m_pending;
    std::map<std::string, std::promise<Picture>, std::less<>> m_promises;
    std::deque<Job> m_queue;
    std::deque<Save> m_saves;
    std::vector<std::thread> m_workers;
    /// Workers that have ended and wait to be joined.
    std::vector<std::thread::id> m_finished;
    std::size_t m_activeWorkers = 0;
};

}  // namespace tw
