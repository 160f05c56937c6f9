/*
 * Checks the daily gift and the calendar arithmetic beside it. Each gift story begins with fresh
 * ModeRecords and plays its launches in order: OfferOn reads the records, Collect writes them, and
 * the next launch depends on what was written. The save test sends such records through a
 * GameProgress and back. The date test works on day numbers and date texts alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/DailyGift.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "save/GameProgress.h"

namespace tw {
namespace {

// The text must be a date that Parse accepts, because the result is dereferenced unchecked;
// malformed dates go to PlayDay::Parse directly.
LocalDate Day(const char* text) { return *PlayDay::Parse(text); }

/// One launch: the day it happens on and the gift day it should offer (0: nothing).
struct Launch {
    const char* date;
    int offered;
};

struct Story {
    const char* what;
    std::vector<Launch> launches;
};

// The forgiveness story shows the rule: 3 January is missed and the 4th still gives day 3; the 6th
// is missed too, so the 7th starts again at day 1. The new row has its own forgiven day, so the
// 9th gives day 2.
TEST(DailyGift, OffersTheDayOfTheRowThroughGapsMonthAndYearEndsAndAClockSetBack) {
    const Story stories[] = {
        {"a week in a row, then a new row",
         {{"2027-01-01", 1}, {"2027-01-02", 2}, {"2027-01-03", 3}, {"2027-01-04", 4}, {"2027-01-05", 5},
          {"2027-01-06", 6}, {"2027-01-07", 7}, {"2027-01-08", 1}}},
        {"the same day twice gives once", {{"2027-03-10", 1}, {"2027-03-10", 0}, {"2027-03-11", 2}}},
        {"one missed day is forgiven once a row",
         {{"2027-01-01", 1}, {"2027-01-02", 2}, {"2027-01-04", 3}, {"2027-01-05", 4}, {"2027-01-07", 1},
          {"2027-01-09", 2}}},
        {"two missed days end the row", {{"2027-01-01", 1}, {"2027-01-02", 2}, {"2027-01-05", 1}}},
        {"month ends", {{"2027-01-31", 1}, {"2027-02-01", 2}, {"2027-02-28", 1}, {"2027-03-01", 2},
                        {"2027-04-30", 1}, {"2027-05-01", 2}}},
        {"a leap day", {{"2028-02-28", 1}, {"2028-02-29", 2}, {"2028-03-01", 3}}},
        {"a forgiven day over a leap day", {{"2028-02-28", 1}, {"2028-03-01", 2}}},
        {"the year's end", {{"2026-12-30", 1}, {"2026-12-31", 2}, {"2027-01-01", 3}}},
        {"a forgiven day over the year's end", {{"2026-12-31", 1}, {"2027-01-02", 2}}},
        {"a clock set back gives nothing twice",
         {{"2027-06-10", 1}, {"2027-06-11", 2}, {"2027-06-09", 0}, {"2027-06-11", 0}, {"2027-06-12", 3}}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.what);
        ModeRecords records;
        for (const Launch& launch : story.launches) {
            const DailyGift::Offer offer = DailyGift::OfferOn(records, Day(launch.date));
            EXPECT_EQ(offer.available ? offer.day : 0, launch.offered) << launch.date;
            // Collect also runs for an offer that is not available and must then leave the row
            // alone: after 9 June gives nothing, 12 June still gives day 3.
            DailyGift::Collect(records, offer, Day(launch.date));
        }
    }
}

TEST(DailyGift, PaysTheTableAndOnDaySevenAPackUntilNothingIsLocked) {
    const int coins[] = {50, 75, 100, 125, 150, 200};
    for (int day = 1; day <= 6; ++day) {
        const DailyGift::Offer offer{true, day, false};
        EXPECT_FALSE(offer.pack()) << day;
        EXPECT_EQ(offer.coins(true), coins[day - 1]) << day;
        EXPECT_EQ(offer.coins(false), coins[day - 1]) << day;
    }
    const DailyGift::Offer seventh{true, 7, false};
    EXPECT_TRUE(seventh.pack());
    EXPECT_EQ(seventh.coins(true), 0) << "a pack, no coins, while a character is locked";
    EXPECT_EQ(seventh.coins(false), 250);
}

TEST(DailyGift, TheRowIsKeptInTheSaveRecord) {
    ModeRecords records;
    DailyGift::Collect(records, DailyGift::OfferOn(records, Day("2027-01-01")), Day("2027-01-01"));
    // Skipping 2 January spends the row's forgiven day. That flag has to survive the save, or 5
    // January would offer day 3 instead of 1.
    DailyGift::Collect(records, DailyGift::OfferOn(records, Day("2027-01-03")), Day("2027-01-03"));
    GameProgress record;
    records.To(record);
    const ModeRecords read = ModeRecords::From(record);
    EXPECT_EQ(read.giftLast, "2027-01-03");
    EXPECT_EQ(read.giftRow, 2);
    EXPECT_TRUE(read.giftGraceUsed);
    EXPECT_EQ(DailyGift::OfferOn(read, Day("2027-01-05")).day, 1) << "the forgiven day is spent";

    record.Modes = "{not json";
    EXPECT_EQ(ModeRecords::From(record).giftRow, 0) << "a damaged text starts afresh";
}

TEST(PlayDay, CountsDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        const char* from;
        const char* to;
        int days;
    };
    // Century years tell the leap rules apart: 2100 has no 29 February, so 28 February to 1 March
    // is one day, while 2000 has it and gives two.
    const Case cases[] = {{"1970-01-01", "1970-01-02", 1}, {"2027-01-31", "2027-02-01", 1},
                          {"2028-02-28", "2028-03-01", 2}, {"2100-02-28", "2100-03-01", 1},
                          {"2026-12-31", "2027-01-01", 1}, {"2000-02-28", "2000-03-01", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayDay::Number(Day(c.to)) - PlayDay::Number(Day(c.from)), c.days) << c.from << " " << c.to;
        EXPECT_EQ(PlayDay::Text(PlayDay::FromNumber(PlayDay::Number(Day(c.to)))), c.to);
    }
    // Parse wants real days and fixed widths: 2027 is no leap year, and 2027-1-1 lacks the leading
    // zeros.
    for (const char* bad : {"2027-02-29", "2027-00-10", "2027-1-1", "2027-01-32", "27-01-01", "2027/01/01", ""})
        EXPECT_FALSE(PlayDay::Parse(bad)) << bad;
}

}  // namespace
}  // namespace tw
