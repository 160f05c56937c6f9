#include "content/ArtCache.h"

#include "content/CharacterArt.h"
#include "content/DiskCache.h"
#include "content/GameData.h"
#include "engine/Assert.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <optional>

namespace tw {

namespace {

/// Workers for drawing ahead: every core but the one the game runs on, at least one and at most four
/// (each thread keeps its own heap arena, so more would cost memory for little more speed).
constexpr int kMostWorkers = 4;

// Counts the cores this process may run on, which can be fewer than the machine has. With 8
// allowed cores the result is 4, with 3 it is 2 and with 1 it is still 1; a hardware_concurrency
// of 0 also ends at 1.
std::size_t WorkerCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<std::size_t>(std::clamp(cores - 1, 1, kMostWorkers));
}

/// A picture's id from its key, apart from the ids Bitmap::Make counts up from 1.
std::uint64_t IdOf(const std::string& key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash | (1ull << 63);
}

}  // namespace

ArtCache::~ArtCache() {
    {
        // Pictures nobody has asked for yet are not worth waiting for at exit.
        std::lock_guard lock(m_mutex);
        for (const Job& job : m_queue) {
            m_pending.erase(job.key);
            m_promises.erase(job.key);
        }
        m_queue.clear();
        m_saves.clear();
    }
    JoinWorkers();
}

ArtCache::Picture ArtCache::Get(const std::string& key, const std::function<Bitmap()>& draw, int width, int height) {
    return Get(Job{key, draw, false, width, height});
}

ArtCache::Picture ArtCache::Live(const std::string& key, bool loose) {
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) return nullptr;
    Entry& entry = it->second;
    Picture picture = entry.kept ? entry.kept : entry.seen.lock();
    if (!picture) {
        m_pictures.erase(it);
        return nullptr;
    }
    if (!loose) {
        // Asked for to keep: from now on the cache holds it for the rest of the run.
        entry.loose = false;
        entry.kept = picture;
    } else if (entry.loose) {
        // From now on whoever shows it holds it; it goes when the last of them does.
        entry.kept.reset();
    }
    return picture;
}

ArtCache::Picture ArtCache::Get(const Job& job) {
    std::shared_future<Picture> onItsWay;
    std::optional<Job> queuedJob;
    {
        std::lock_guard lock(m_mutex);
        if (Picture live = Live(job.key, job.loose)) return live;
        const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                         [&](const Job& waiting) { return waiting.key == job.key; });
        if (queued != m_queue.end()) {
            // Drawn here and now rather than after the queue ahead of it; DrawAndKeep keeps its promise.
            queuedJob = std::move(*queued);
            m_queue.erase(queued);
        } else if (auto it = m_pending.find(job.key); it != m_pending.end()) {
            onItsWay = it->second;
        }
    }
    if (onItsWay.valid()) {
        onItsWay.get();
        // Taken as from the shelf, so that a loose picture passes to its first user.
        std::lock_guard lock(m_mutex);
        if (Picture live = Live(job.key, job.loose)) return live;
        return onItsWay.get();
    }
    Picture picture = DrawAndKeep(queuedJob ? *queuedJob : job);
    std::lock_guard lock(m_mutex);
    Live(job.key, job.loose);
    return picture;
}

ArtCache::Picture ArtCache::TryGet(const Job& job) {
    {
        std::lock_guard lock(m_mutex);
        if (Picture live = Live(job.key, job.loose)) return live;
        if (m_pending.count(job.key) != 0) return nullptr;
    }
    DrawAhead({job});
    return nullptr;
}

ArtCache::Picture ArtCache::DrawAndKeep(const Job& job) {
    Picture picture;
    const std::shared_ptr<const DiskCache> disk = DiskCache::Current();
    bool drawn = false;
    try {
        std::optional<Bitmap> made;
        if (disk) {
            // Whatever goes wrong with reading the entry back, drawing again is the answer.
            try {
                made = disk->LoadPicture(job.key, job.width, job.height);
            } catch (...) {
                made.reset();
            }
        }
        if (!made) {
            made = job.draw();
            drawn = true;
        }
        // The same key always gives the same pixels, so a picture drawn again after it was let go keeps
        // its id: a texture the renderer still holds for it serves again instead of a second upload.
        made->id = IdOf(job.key);
        picture = std::make_shared<const Bitmap>(std::move(*made));
        TW_ASSERT(picture->width > 0 && picture->height > 0, "an art generator drew an empty picture");
    } catch (...) {
        std::lock_guard lock(m_mutex);
        if (auto it = m_promises.find(job.key); it != m_promises.end()) {
            it->second.set_exception(std::current_exception());
            m_promises.erase(it);
            m_pending.erase(job.key);
        }
        throw;
    }
    std::lock_guard lock(m_mutex);
    m_pictures[job.key] = Entry{picture, picture, job.loose};
    if (auto it = m_promises.find(job.key); it != m_promises.end()) {
        it->second.set_value(picture);
        m_promises.erase(it);
        m_pending.erase(job.key);
    }
    if (drawn && disk) {
        // Encoding a PNG costs about what drawing did: a worker does it, never the frame.
        m_saves.push_back({job.key, picture, disk});
        StartWorkers();
    }
    return picture;
}

void ArtCache::StartWorkers() {
    // Threads that have ended are joined here, so that drawing ahead at every scene change does not
    // pile up finished threads.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (std::find(m_finished.begin(), m_finished.end(), it->get_id()) != m_finished.end()) {
            it->join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    m_finished.clear();
    while (m_activeWorkers < WorkerCount() && m_activeWorkers < m_queue.size() + m_saves.size()) {
        ++m_activeWorkers;
        m_workers.emplace_back([this] { WorkerLoop(); });
    }
}

void ArtCache::DrawAhead(std::vector<Job> jobs) {
    std::lock_guard lock(m_mutex);
    for (Job& job : jobs) {
        if (IsLive(job.key) || m_pending.count(job.key) != 0) continue;
        std::promise<Picture>& promise = m_promises[job.key];
        m_pending.emplace(job.key, promise.get_future().share());
        m_queue.push_back(std::move(job));
    }
    StartWorkers();
}

std::function<ArtCache::Picture()> ArtCache::Later(Job job) {
    job.loose = true;
    return [this, job = std::move(job)] {
        return m_waitsForLatePictures.load() ? Get(job) : TryGet(job);
    };
}

void ArtCache::WorkerLoop() {
    bool trimmed = false;
    for (;;) {
        Job job;
        std::optional<Save> save;
        bool trimNow = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_queue.empty()) {
                job = std::move(m_queue.front());
                m_queue.pop_front();
            } else if (!m_saves.empty()) {
                save = std::move(m_saves.front());
                m_saves.pop_front();
            } else if (m_activeWorkers == 1 && !trimmed) {
                trimNow = true;
            } else {
                --m_activeWorkers;
                // Joined by the next start of workers: past this point the thread touches nothing here.
                m_finished.push_back(std::this_thread::get_id());
                return;
            }
        }
        if (trimNow) {
            // Each worker's arena holds the scratch of its drawing, freed but kept by malloc: the last
            // one gives it back to the system once the drawing ahead is done.
            malloc_trim(0);
            trimmed = true;
            continue;
        }
        trimmed = false;
        if (save) {
            save->disk->SavePicture(save->key, *save->picture);  // a failure only costs the next launch time
            continue;
        }
        try {
            DrawAndKeep(job);
        } catch (...) {
            // The waiting Get receives the error through its future.
        }
    }
}

void ArtCache::JoinWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
        m_finished.clear();
    }
    for (std::thread& worker : workers) worker.join();
}

bool ArtCache::IsLive(const std::string& key) const {
    auto it = m_pictures.find(key);
    return it != m_pictures.end() && (it->second.kept || !it->second.seen.expired());
}

bool ArtCache::Contains(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return IsLive(key);
}

std::size_t ArtCache::Count() const {
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const auto& [key, entry] : m_pictures) count += IsLive(key) ? 1 : 0;
    return count;
}

std::size_t ArtCache::BytesUsed() const {
    std::lock_guard lock(m_mutex);
    std::size_t bytes = 0;
    for (const auto& [key, entry] : m_pictures) {
        if (Picture picture = entry.kept ? entry.kept : entry.seen.lock()) bytes += picture->pixels.size();
    }
    return bytes;
}

void ArtCache::SetWaitsForLatePictures(bool wait) { m_waitsForLatePictures = wait; }

void ArtCache::Clear() {
    JoinWorkers();
    std::lock_guard lock(m_mutex);
    m_pictures.clear();
}

ArtCache::Job ArtCache::StickerJob(const CharacterData& c) const {
    return {"sticker/" + c.codeName, [c] { return CharacterArt::Sticker(c); }, false, CharacterArt::kStickerSize,
            CharacterArt::kStickerSize};
}

// Backgrounds and bursts belong to a collection, so all its stickers share one picture.
ArtCache::Job ArtCache::StickerBackgroundJob(const CharacterData& c) const {
    return {"stickerBackground/" + std::string(GameData::CollectionName(c.collection)),
            [collection = c.collection] { return CharacterArt::StickerBackground(collection); }, false,
            CharacterArt::kStickerSize, CharacterArt::kStickerSize};
}

ArtCache::Job ArtCache::BehindJob(const CharacterData& c) const {
    return {"behind/" + std::string(GameData::CollectionName(c.collection)),
            [collection = c.collection] { return CharacterArt::Behind(collection); }, false, CharacterArt::kStickerSize,
            CharacterArt::kStickerSize};
}

ArtCache::Job ArtCache::ShapeJob(Shape shape) const {
    return {"shape/" + std::string(GameData::ShapeName(shape)), [shape] { return CharacterArt::ShapePicture(shape); },
            false, CharacterArt::kShapeSize, CharacterArt::kShapeSize};
}

ArtCache::Job ArtCache::StepJob(const ThemeData& theme, StepSprite sprite) const {
    return {"theme/" + theme.LevelName + "/" + std::string(ThemeArt::Name(sprite)),
            [theme, sprite] { return ThemeArt::Step(theme, sprite); }, false,
            sprite == StepSprite::UpObstacle ? ThemeArt::kObstacleWidth : ThemeArt::kStepWidth,
            sprite == StepSprite::UpObstacle ? ThemeArt::kObstacleHeight : ThemeArt::kStepHeight};
}

ArtCache::Job ArtCache::LayerJob(const ThemeData& theme, BackgroundLayer layer) const {
    return {"theme/" + theme.LevelName + "/" + std::string(ThemeArt::Name(layer)),
            [theme, layer] { return ThemeArt::Layer(theme, layer); }, false, ThemeArt::LayerWidth(layer),
            ThemeArt::LayerHeight(layer)};
}

ArtCache::Job ArtCache::DecorationJob(const ThemeData& theme, DecorationKind kind) const {
    return {"theme/" + theme.LevelName + "/decoration/" + std::string(ThemeArt::Name(kind)),
            [theme, kind] { return ThemeArt::Decoration(theme, kind); }, false, ThemeArt::kDecorationSize,
            ThemeArt::kDecorationSize};
}

ArtCache::Picture ArtCache::Sticker(const CharacterData& c) { return Get(StickerJob(c)); }

ArtCache::Picture ArtCache::Frame(const CharacterData& c, int frame) {
    return Get("frame/" + CharacterArt::FrameName(c, frame), [&] { return CharacterArt::Frame(c, frame); },
               CharacterArt::kFrameSize, CharacterArt::kFrameSize);
}

ArtCache::Picture ArtCache::StickerBackground(const CharacterData& c) { return Get(StickerBackgroundJob(c)); }
ArtCache::Picture ArtCache::Behind(const CharacterData& c) { return Get(BehindJob(c)); }
ArtCache::Picture ArtCache::ShapePicture(Shape shape) { return Get(ShapeJob(shape)); }
ArtCache::Picture ArtCache::Step(const ThemeData& theme, StepSprite sprite) { return Get(StepJob(theme, sprite)); }

ArtCache::Picture ArtCache::Layer(const ThemeData& theme, BackgroundLayer layer) {
    return Get(LayerJob(theme, layer));
}

ArtCache::Picture ArtCache::Decoration(const ThemeData& theme, DecorationKind kind) {
    return Get(DecorationJob(theme, kind));
}

ArtCache::Picture ArtCache::PickupPicture(Pickup pickup) {
    return Get("pickup/" + std::string(PickupArt::Name(pickup)), [&] { return PickupArt::Draw(pickup); },
               PickupArt::Width(pickup), PickupArt::Height(pickup));
}

ArtCache::Picture ArtCache::Button(ButtonColor color) {
    return Get("ui/button/" + std::string(UiArt::Name(color)), [&] { return UiArt::Button(color); }, 320, 128);
}

ArtCache::Picture ArtCache::RoundButton(ButtonColor color) {
    return Get("ui/roundButton/" + std::string(UiArt::Name(color)), [&] { return UiArt::RoundButton(color); }, 144,
               144);
}

ArtCache::Picture ArtCache::Panel() {
    return Get("ui/panel", [] { return UiArt::Panel(); }, 384, 384);
}

ArtCache::Picture ArtCache::IconGlyph(Icon icon) {
    return Get("ui/icon/" + std::string(UiArt::Name(icon)), [&] { return UiArt::IconGlyph(icon); }, UiArt::kIconSize,
               UiArt::kIconSize);
}

ArtCache::Picture ArtCache::TimeBarFrame() {
    return Get("ui/timeBarFrame", [] { return UiArt::TimeBarFrame(); }, 512, 64);
}
ArtCache::Picture ArtCache::TimeBarFill() {
    return Get("ui/timeBarFill", [] { return UiArt::TimeBarFill(); }, 512, 64);
}
ArtCache::Picture ArtCache::TimeBarStripes() {
    return Get("ui/timeBarStripes", [] { return UiArt::TimeBarStripes(); }, 512, 64);
}
ArtCache::Picture ArtCache::Banner() {
    return Get("ui/banner", [] { return UiArt::Banner(); }, 512, 128);
}

ArtCache& ArtCache::Shared() {
    // Created on first use; at exit its destructor drops the queue and joins the workers.
    static ArtCache cache;
    return cache;
}

}  // namespace tw
