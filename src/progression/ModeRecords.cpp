/*
 * Converts the JSON text in the record's Modes field into plain values and back, and applies
 * finished matches to them. A caller loads with From, changes the copy through AddRush or
 * AddDaily, and writes it back with To; until then the record is unchanged. Reading is lenient, so
 * a missing or mistyped entry falls back to zero or empty without losing the rest. The gift fields
 * are only carried through here.
 */
#include "progression/ModeRecords.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "progression/PlayDay.h"
#include "save/GameProgress.h"

namespace tw {
namespace {

using Json = nlohmann::json;

int IntOf(const Json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? std::max(0, it->get<int>()) : 0;
}

std::string TextOf(const Json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// Days from `from` to `to` ("YYYY-MM-DD" each); nullopt when either is no date.
std::optional<int> DaysBetween(const std::string& from, const std::string& to) {
    // The result is signed: 1 when `to` is the day after `from`, 0 for the same day, negative when
    // `to` is earlier.
    const auto a = PlayDay::Parse(from);
    const auto b = PlayDay::Parse(to);
    if (!a || !b) return std::nullopt;
    return PlayDay::Number(*b) - PlayDay::Number(*a);
}

}  // namespace

ModeRecords ModeRecords::From(const GameProgress& record) {
    ModeRecords r;
    // An empty text is a record without mode data yet, so it gives the defaults without a warning.
    if (record.Modes.empty()) return r;
    // The last argument turns exceptions off; a syntax error comes back as a discarded value,
    // checked next.
    const Json j = Json::parse(record.Modes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("The save's mode records are not readable; Rush and the daily climb start afresh");
        return r;
    }
    r.rushBest = IntOf(j, "rushBest");
    r.rushGames = IntOf(j, "rushGames");
    r.rushSteps = IntOf(j, "rushSteps");
    r.rushSeconds = IntOf(j, "rushSeconds");
    // Entries past kBoardSize are dropped in stored order, which is best first as AddRush leaves
    // it.
    if (auto it = j.find("rushBoard"); it != j.end() && it->is_array())
        for (const Json& e : *it)
            if (e.is_object() && r.rushBoard.size() < kBoardSize)
                r.rushBoard.push_back({IntOf(e, "score"), TextOf(e, "date"), TextOf(e, "character")});
    // Keys that are no date are skipped, because AddDaily relies on the key order to find the
    // oldest day.
    if (auto it = j.find("dailyBest"); it != j.end() && it->is_object())
        for (const auto& [date, best] : it->items())
            if (PlayDay::Parse(date) && best.is_number_integer()) r.dailyBest[date] = std::max(0, best.get<int>());
    r.triesDate = TextOf(j, "triesDate");
    if (auto it = j.find("triesToday"); it != j.end() && it->is_array())
        for (const Json& t : *it)
            if (t.is_number_integer()) r.triesToday.push_back(std::max(0, t.get<int>()));
    r.dailyLastDay = TextOf(j, "dailyLastDay");
    r.dailyRow = IntOf(j, "dailyRow");
    r.giftLast = TextOf(j, "giftLast");
    r.giftRow = IntOf(j, "giftRow");
    if (auto it = j.find("giftGraceUsed"); it != j.end() && it->is_boolean()) r.giftGraceUsed = it->get<bool>();
    return r;
}

void ModeRecords::To(GameProgress& record) const {
    // Built from nothing, so keys in the old text that From does not read are not carried over.
    Json j = Json::object();
    j["rushBest"] = rushBest;
    j["rushGames"] = rushGames;
    j["rushSteps"] = rushSteps;
    j["rushSeconds"] = rushSeconds;
    Json board = Json::array();
    for (const BoardEntry& e : rushBoard)
        board.push_back({{"score", e.score}, {"date", e.date}, {"character", e.character}});
    j["rushBoard"] = board;
    // Set to an object first, so that an empty map is written as {} instead of being left out.
    j["dailyBest"] = Json::object();
    for (const auto& [date, best] : dailyBest) j["dailyBest"][date] = best;
    j["triesDate"] = triesDate;
    j["triesToday"] = triesToday;
    j["dailyLastDay"] = dailyLastDay;
    j["dailyRow"] = dailyRow;
    j["giftLast"] = giftLast;
    j["giftRow"] = giftRow;
    j["giftGraceUsed"] = giftGraceUsed;
    record.Modes = j.dump();
}

void ModeRecords::AddRush(int score, int seconds, const std::string& date, const std::string& character) {
    rushBest = std::max(rushBest, score);
    ++rushGames;
    // In Rush the score itself is added to the step total.
    rushSteps += score;
    rushSeconds += std::max(0, seconds);
    rushBoard.push_back({score, date, character});
    // The stable sort keeps equal scores in the order they came: a new 40 joining 50 and 40 ends
    // up third.
    std::stable_sort(rushBoard.begin(), rushBoard.end(),
                     [](const BoardEntry& a, const BoardEntry& b) { return a.score > b.score; });
    // The lowest entry falls off, which on a full board can be the one just added.
    if (rushBoard.size() > kBoardSize) rushBoard.resize(kBoardSize);
}

void ModeRecords::AddDaily(const std::string& date, int score) {
    if (!PlayDay::Parse(date)) return;
    // A new day starts at 0 and is then raised to the score. The trimming below erases from the
    // front, the oldest day, as this date form sorts by time. It may remove this very entry, so
    // `best` must not be used after it.
    int& best = dailyBest[date];
    best = std::max(best, score);
    while (dailyBest.size() > kDaysKept) dailyBest.erase(dailyBest.begin());
    // The tries of the newest day played; a climb of an earlier day (a clock set back) leaves them.
    const std::optional<int> sinceTries = DaysBetween(triesDate, date);
    // An empty triesDate has no gap and starts a new list, as a later day does.
    if (!sinceTries || *sinceTries > 0) {
        triesDate = date;
        triesToday.clear();
    }
    // True for the same day and for a day just started above; an earlier day adds no try.
    if (triesDate == date) triesToday.push_back(score);
    // A climb of an earlier day (a clock set back) neither lengthens nor breaks the row.
    const std::optional<int> gap = DaysBetween(dailyLastDay, date);
    // With a row of 4, a gap of 1 makes it 5 and a gap of 3 restarts it at 1. A gap of 0 keeps 4,
    // so several climbs in a day count once. No earlier day also starts at 1.
    if (!gap || *gap > 1) {
        dailyRow = 1;
        dailyLastDay = date;
    } else if (*gap == 1) {
        ++dailyRow;
        dailyLastDay = date;
    }
}

int ModeRecords::DailyBestOf(const std::string& date) const {
    // Uses find because the [] operator would add an entry for a day never played.
    auto it = dailyBest.find(date);
    return it == dailyBest.end() ? 0 : it->second;
}

std::vector<int> ModeRecords::TriesOf(const std::string& date) const {
    return triesDate == date ? triesToday : std::vector<int>{};
}

int ModeRecords::DaysInRow(const std::string& today) const {
    const std::optional<int> gap = DaysBetween(dailyLastDay, today);
    // A row of 4 last played yesterday still gives 4, and two days ago gives 0. The stored row is
    // left alone, and a last day later than `today` or an unreadable date gives 0.
    return gap && *gap >= 0 && *gap <= 1 ? dailyRow : 0;
}

}  // namespace tw
