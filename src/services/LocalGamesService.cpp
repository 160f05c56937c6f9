#include "services/LocalGamesService.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tw {

namespace {
bool IsWhole(const nlohmann::json& value) { return value.is_number_integer(); }
}  // namespace

LocalGamesService::LocalGamesService(std::string path) : m_path(std::move(path)) {
    const auto decodes = [](std::string_view bytes, std::string& problem) {
        std::map<std::string, std::int64_t> unlocked;
        std::vector<Score> scores;
        return Decode(bytes, unlocked, scores, problem);
    };
    const AtomicFile::Loaded loaded = AtomicFile::LoadBest(m_path, decodes);
    m_writesAllowed = loaded.writesAllowed;
    std::string problem;
    if (loaded.bytes && !Decode(*loaded.bytes, m_unlocked, m_scores, problem)) {
        m_unlocked.clear();
        m_scores.clear();
    }
}

LocalGamesService& LocalGamesService::Current() {
    static std::unique_ptr<LocalGamesService> service;
    const std::string path = Platform::DataFolder() + "/" + kFileName;
    if (!service || service->path() != path) service = std::make_unique<LocalGamesService>(path);
    return *service;
}

bool LocalGamesService::Unlock(const std::string& id, std::int64_t unixTime) {
    if (!m_unlocked.emplace(id, unixTime).second) return false;
    Save();
    return true;
}

std::optional<std::int64_t> LocalGamesService::UnlockTime(const std::string& id) const {
    auto found = m_unlocked.find(id);
    if (found == m_unlocked.end()) return std::nullopt;
    return found->second;
}

std::optional<std::size_t> LocalGamesService::AddScore(std::int64_t score, std::int64_t unixTime,
                                                       const std::string& character) {
    // After every equal score: the one that got there first stays ahead.
    auto at = std::upper_bound(m_scores.begin(), m_scores.end(), score,
                               [](std::int64_t s, const Score& kept) { return s > kept.score; });
    const auto rank = static_cast<std::size_t>(at - m_scores.begin());
    if (rank >= kMaxScores) return std::nullopt;
    m_scores.insert(at, Score{score, unixTime, character});
    if (m_scores.size() > kMaxScores) m_scores.resize(kMaxScores);
    Save();
    return rank;
}

std::string LocalGamesService::Encode(const std::map<std::string, std::int64_t>& unlocked,
                                      const std::vector<Score>& scores) {
    nlohmann::json document = {{"achievements", nlohmann::json::object()}, {"leaderboard", nlohmann::json::array()}};
    for (const auto& [id, time] : unlocked) document["achievements"][id] = time;
    for (const Score& s : scores)
        document["leaderboard"].push_back({{"score", s.score}, {"time", s.time}, {"character", s.character}});
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool LocalGamesService::Decode(std::string_view bytes, std::map<std::string, std::int64_t>& unlocked,
                               std::vector<Score>& scores, std::string& problem) {
    unlocked.clear();
    scores.clear();
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "not a JSON object";
        return false;
    }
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
            unlocked[id] = time.get<std::int64_t>();
        }
    }
    if (auto found = document.find("leaderboard"); found != document.end()) {
        if (!found->is_array()) {
            problem = "\"leaderboard\" is not a list";
            return false;
        }
        for (const auto& entry : *found) {
            if (!entry.is_object() || !IsWhole(entry.value("score", nlohmann::json())) ||
                !IsWhole(entry.value("time", nlohmann::json())) ||
                !entry.value("character", nlohmann::json()).is_string()) {
                problem = "a leaderboard entry is not a score, a time and a character";
                return false;
            }
            scores.push_back({entry["score"].get<std::int64_t>(), entry["time"].get<std::int64_t>(),
                              entry["character"].get<std::string>()});
        }
    }
    // A hand-edited board is put back in order and cut to size rather than refused.
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
    if (scores.size() > kMaxScores) scores.resize(kMaxScores);
    return true;
}

void LocalGamesService::Save() {
    std::string error = "the files found at start-up are left alone until the next start";
    if (!m_writesAllowed || !AtomicFile::Write(m_path, Encode(m_unlocked, m_scores), &error))
        Log::Error("Could not write " + m_path + ": " + error);
}

}  // namespace tw
