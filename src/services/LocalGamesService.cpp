/*
 * Keeps achievements and a board of best scores in memory and writes the whole state to one JSON
 * file on each change. The constructor loads it through Decode, which also brings times, order and
 * size into range. Unlock and AddScore change memory first, call Save, and undo the change when
 * the write fails, so memory does not run ahead of the disk. The board is held best first and
 * never longer than kMaxScores between calls; the binary search in AddScore depends on that order.
 */
#include "services/LocalGamesService.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tw {

namespace {
// The JSON library counts unsigned values as integers too, while 5.0 is stored as a float and
// fails.
bool IsWhole(const nlohmann::json& value) { return value.is_number_integer(); }

/// A whole number as read, or nothing when it does not fit in 64 signed bits (2^64-1 would read as -1).
std::optional<std::int64_t> Signed(const nlohmann::json& value) {
    // Callers check IsWhole first: the conversion below would silently truncate a float and throw
    // on a string.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
    return value.get<std::int64_t>();
}

/// An unlock or post time held between 1970 and the end of year 9999, which every date conversion takes.
std::int64_t HeldTime(const nlohmann::json& value) {
    const std::optional<std::int64_t> read = Signed(value);
    // A value too large for 64 signed bits is later than any time kept, so it becomes kLatestTime,
    // while -5 becomes 0.
    if (!read) return LocalGamesService::kLatestTime;
    return std::clamp<std::int64_t>(*read, 0, LocalGamesService::kLatestTime);
}
}  // namespace

LocalGamesService::LocalGamesService(std::string path) : m_path(std::move(path)) {
    // Decodes into throwaway containers, so testing bytes does not touch the members; the bytes
    // that come back are decoded again below into the real ones.
    const auto decodes = [](std::string_view bytes, std::string& problem) {
        std::map<std::string, std::int64_t> unlocked;
        std::vector<Score> scores;
        return Decode(bytes, unlocked, scores, problem);
    };
    const AtomicFile::Loaded loaded = AtomicFile::LoadBest(m_path, decodes);
    // When this is false, Save fails for the whole life of the object, so Unlock and AddScore undo
    // whatever they add.
    m_writesAllowed = loaded.writesAllowed;
    std::string problem;
    if (loaded.bytes && !Decode(*loaded.bytes, m_unlocked, m_scores, problem)) {
        // Decode can fail halfway, for instance on a bad leaderboard after the achievements were
        // filled in, so the partial state is dropped.
        m_unlocked.clear();
        m_scores.clear();
    }
}

LocalGamesService& LocalGamesService::Current() {
    static std::unique_ptr<LocalGamesService> service;
    const std::string path = Platform::DataFolder() + "/" + kFileName;
    // Replacing the service destroys the old one, so callers should ask for Current again rather
    // than hold its reference across a change of folder.
    if (!service || service->path() != path) service = std::make_unique<LocalGamesService>(path);
    return *service;
}

bool LocalGamesService::Unlock(const std::string& id, std::int64_t unixTime) {
    // The emplace leaves an existing entry as it is, so a repeated unlock keeps its first time and
    // returns without writing the file.
    auto [at, added] = m_unlocked.emplace(id, std::clamp<std::int64_t>(unixTime, 0, kLatestTime));
    if (!added) return false;
    if (Save()) return true;
    // Not on disk, so not kept: a later unlock of it tries again.
    m_unlocked.erase(at);
    return false;
}

std::optional<std::int64_t> LocalGamesService::UnlockTime(const std::string& id) const {
    auto found = m_unlocked.find(id);
    if (found == m_unlocked.end()) return std::nullopt;
    return found->second;
}

std::optional<std::size_t> LocalGamesService::AddScore(std::int64_t score, std::int64_t unixTime,
                                                       const std::string& character) {
    if (!IsPossibleScore(score)) return std::nullopt;
    // After every equal score: the one that got there first stays ahead.
    auto at = std::upper_bound(m_scores.begin(), m_scores.end(), score,
                               [](std::int64_t s, const Score& kept) { return s > kept.score; });
    // With 90, 70, 70 and 50 on the board, a new 70 gets index 3, just ahead of the 50. On a full
    // board of 20, a score that beats none gets 20 and is turned away before any write.
    const auto rank = static_cast<std::size_t>(at - m_scores.begin());
    if (rank >= kMaxScores) return std::nullopt;
    // The insert can push the last score off a full board, so undoing it needs the whole old list;
    // erasing the new entry would not bring the lost one back.
    const std::vector<Score> before = m_scores;
    m_scores.insert(at, Score{score, std::clamp<std::int64_t>(unixTime, 0, kLatestTime), character});
    if (m_scores.size() > kMaxScores) m_scores.resize(kMaxScores);
    if (Save()) return rank;
    m_scores = before;
    return std::nullopt;
}

std::string LocalGamesService::Encode(const std::map<std::string, std::int64_t>& unlocked,
                                      const std::vector<Score>& scores) {
    nlohmann::json document = {{"achievements", nlohmann::json::object()}, {"leaderboard", nlohmann::json::array()}};
    for (const auto& [id, time] : unlocked) document["achievements"][id] = time;
    for (const Score& s : scores)
        document["leaderboard"].push_back({{"score", s.score}, {"time", s.time}, {"character", s.character}});
    // With the replace handler, invalid UTF-8 in an id or a character is written as a replacement
    // character; the default handler would throw.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool LocalGamesService::Decode(std::string_view bytes, std::map<std::string, std::int64_t>& unlocked,
                               std::vector<Score>& scores, std::string& problem) {
    unlocked.clear();
    scores.clear();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    // An absent section is accepted and stays empty; one of the wrong type refuses the whole file.
    if (auto found = document.find("achievements"); found != document.end()) {
        if (!found->is_object()) {
            problem = "\"achievements\" is not an object";
            return false;
        }
        for (const auto& [id, time] : found->items()) {
            if (!IsWhole(time)) {
                problem = "an achievement's time is not a whole number";
                return false;
            }
            unlocked[id] = HeldTime(time);
        }
    }
    if (auto found = document.find("leaderboard"); found != document.end()) {
        if (!found->is_array()) {
            problem = "\"leaderboard\" is not a list";
            return false;
        }
        for (const auto& entry : *found) {
            // An absent key reads as null, which fails the type checks, so missing and mistyped
            // fields are refused alike. The object test must come first because value throws on
            // anything else.
            if (!entry.is_object() || !IsWhole(entry.value("score", nlohmann::json())) ||
                !IsWhole(entry.value("time", nlohmann::json())) ||
                !entry.value("character", nlohmann::json()).is_string()) {
                problem = "a leaderboard entry is not a score, a time and a character";
                return false;
            }
            // A score no match could make is left off the board, never shown as some other number.
            const std::optional<std::int64_t> score = Signed(entry["score"]);
            if (!score || !IsPossibleScore(*score)) continue;
            scores.push_back({*score, HeldTime(entry["time"]), entry["character"].get<std::string>()});
        }
    }
    // A hand-edited board is put back in order and cut to size rather than refused.
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
    // The cut has to follow the sort, or a list with its best score in last place could lose it.
    if (scores.size() > kMaxScores) scores.resize(kMaxScores);
    return true;
}

bool LocalGamesService::Save() {
    // This text is what gets logged when writes are not allowed, because the condition below then
    // skips Write and nothing replaces it.
    std::string error = "the files found at start-up are left alone until the next start";
    if (m_writesAllowed && AtomicFile::Write(m_path, Encode(m_unlocked, m_scores), &error)) {
        if (m_writeFailed) Log::Info("Wrote " + m_path + " again");
        m_writeFailed = false;
        return true;
    }
    // A full disk fails every score of every match; one line until a write works again.
    if (!m_writeFailed) Log::Error("Could not write " + m_path + ": " + error);
    m_writeFailed = true;
    return false;
}

}  // namespace tw
