#pragma once
#include <map>
#include <string>
#include <vector>

namespace tw {

class GameProgress;

/// What the modes beside the classic match keep in the save record (GameProgress::Modes): Rush's own
/// high score, statistics and local board, the daily climb's best of each day (the last 30), today's
/// tries and the days played in a row, and the daily gift's row.
struct ModeRecords {
    struct BoardEntry {
        int score = 0;
        std::string date;
        std::string character;
    };
    static constexpr std::size_t kBoardSize = 20;
    static constexpr std::size_t kDaysKept = 30;

    int rushBest = 0;
    int rushGames = 0;
    int rushSteps = 0;
    int rushSeconds = 0;
    /// Best first, at most kBoardSize.
    std::vector<BoardEntry> rushBoard;

    /// "YYYY-MM-DD" to the best score of that day's climb, the newest kDaysKept days.
    std::map<std::string, int> dailyBest;
    /// The tries of the day `triesDate`, in the order played.
    std::string triesDate;
    std::vector<int> triesToday;
    /// The last day a daily climb was played and the days in a row up to it.
    std::string dailyLastDay;
    int dailyRow = 0;

    /// The daily gift: the day last collected, the days collected in a row, whether the row has used
    /// its one forgiven day.
    std::string giftLast;
    int giftRow = 0;
    bool giftGraceUsed = false;

    /// From the record's text; a damaged text gives empty records (and says so in the log once).
    static ModeRecords From(const GameProgress& record);
    /// Into the record's text (the caller saves the record).
    void To(GameProgress& record) const;

    /// A finished Rush match.
    void AddRush(int score, int seconds, const std::string& date, const std::string& character);
    /// A finished daily climb of `date`: the day's best, today's tries and the row of days.
    void AddDaily(const std::string& date, int score);
    /// The best of `date`'s climb, 0 when not played.
    int DailyBestOf(const std::string& date) const;
    /// The tries of `date`, empty for another day.
    std::vector<int> TriesOf(const std::string& date) const;
    /// Days played in a row that still count on `today` (played today or yesterday), else 0.
    int DaysInRow(const std::string& today) const;
};

}  // namespace tw
