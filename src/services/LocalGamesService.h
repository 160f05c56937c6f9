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
    /// The latest time kept (the end of year 9999, UTC); a later or negative one read is held to range.
    static constexpr std::int64_t kLatestTime = 253402300799;
    /// Scores are steps of one match: 0 to the int32 limit. Others are never posted nor read.
    static constexpr bool IsPossibleScore(std::int64_t score) { return score >= 0 && score <= INT32_MAX; }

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

    /// Records `id` as unlocked at `unixTime`; false when it already was (its first time stays) or when
    /// the file could not be written (then it is not recorded, and a later call tries again).
    bool Unlock(const std::string& id, std::int64_t unixTime);
    std::optional<std::int64_t> UnlockTime(const std::string& id) const;
    bool IsUnlocked(const std::string& id) const { return UnlockTime(id).has_value(); }

    /// Posts a score; it is kept when it is among the best kMaxScores. Returns its rank from 0, or
    /// nothing when it did not make the board, is no possible score, or the file could not be written
    /// (then the board stays as it was).
    std::optional<std::size_t> AddScore(std::int64_t score, std::int64_t unixTime, const std::string& character);
    /// Best first; equal scores keep the earlier one ahead.
    const std::vector<Score>& Scores() const { return m_scores; }

    const std::string& path() const { return m_path; }
    /// Whether the last write failed (an unlock or score was then not kept).
    bool writeFailing() const { return m_writeFailed; }

    /// The file's content for a state, and the state a file's content holds (nothing when damaged).
    static std::string Encode(const std::map<std::string, std::int64_t>& unlocked, const std::vector<Score>& scores);
    static bool Decode(std::string_view bytes, std::map<std::string, std::int64_t>& unlocked,
                       std::vector<Score>& scores, std::string& problem);

private:
    /// Writes the file; false (logged once until a write works again) when it could not.
    bool Save();

    std::string m_path;
    bool m_writesAllowed = true;
    bool m_writeFailed = false;
    std::map<std::string, std::int64_t> m_unlocked;
    std::vector<Score> m_scores;
};

}  // namespace tw
