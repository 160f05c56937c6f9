#include "progression/DailyGift.h"

#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"

namespace tw::DailyGift {

Offer OfferOn(const ModeRecords& records, const LocalDate& today) {
    Offer offer;
    const auto last = PlayDay::Parse(records.giftLast);
    // The row goes on only from a day that was really collected; past day 7 a new one begins.
    const int row = records.giftRow % kDaysInRow;
    if (!last || records.giftRow <= 0) {
        offer.available = true;
        return offer;
    }
    const int gap = PlayDay::Number(today) - PlayDay::Number(*last);
    if (gap <= 0) return offer;  // collected today, or the clock says a day already past
    offer.available = true;
    if (gap == 1) {
        offer.day = row + 1;
    } else if (gap == 2 && !records.giftGraceUsed) {
        offer.day = row + 1;
        offer.usesGrace = true;
    }
    return offer;
}

void Collect(ModeRecords& records, const Offer& offer, const LocalDate& today) {
    if (!offer.available) return;
    // A new row (day 1) has its forgiven day again.
    records.giftGraceUsed = offer.day == 1 ? false : records.giftGraceUsed || offer.usesGrace;
    records.giftRow = offer.day;
    records.giftLast = PlayDay::Text(today);
}

}  // namespace tw::DailyGift
