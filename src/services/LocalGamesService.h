#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// The desktop's own games service: the player's achievements (with the time each was first unlocked)
/// and a local leaderboard of the best scores, kept in "games-service.json" in the data folder and
/// written crash-safe like the preferences. A damaged file is set aside and the service starts empty.
class LocalGamesService {
public:
    static constexpr const char* kFileName = "games-service.json";
    /// Scores kept on the leaderboard.
    static constexpr std::size_t kMaxScores = 20;

    struct Score {
        std::int64_t score = 0;
        /// Unix seconds when it was posted.
        std::int64_t time = 0;
        /// Code name of the character played.
        std::string character;
    };

    /// Loads the file at `path` (a missing file is an empty service).
    explicit LocalGamesService(std::string path);

    /// The service of the current data folder, read again when the folder changes (tests, --data-dir).
    static LocalGamesService& Current();

    /// Records `id` as unlocked at `unixTime`; false when it already was (its first time stays).
    bool Unlock(const std::string& id, std::int64_t unixTime);
    std::optional<std::int64_t> UnlockTime(const std::string& id) const;
    bool IsUnlocked(const std::string& id) const { return UnlockTime(id).has_value(); }

    /// Posts a score; it is kept when it is among the best kMaxScores. Returns its rank from 0, or
    /// nothing when it did not make the board.
    std::optional<std::size_t> AddScore(std::int64_t score, std::int64_t unixTime, const std::string& character);
    /// Best first; equal scores keep the earlier one ahead.
    const std::vector<Score>& Scores() const { return m_scores; }

    const std::string& path() const { return m_path; }

    /// The file's content for a state, and the state a file's content holds (nothing when damaged).
    static std::string Encode(const std::map<std::string, std::int64_t>& unlocked, const std::vector<Score>& scores);
    static bool Decode(std::string_view bytes, std::map<std::string, std::int64_t>& unlocked,
                       std::vector<Score>& scores, std::string& problem);

private:
    void Save();

    std::string m_path;
    bool m_writesAllowed = true;
    std::map<std::string, std::int64_t> m_unlocked;
    std::vector<Score> m_scores;
};

}  // namespace tw
