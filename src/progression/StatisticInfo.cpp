/*
 * Writes a row's text; without a label it does nothing.
 */
#include "progression/StatisticInfo.h"

namespace tw {

void StatisticInfo::setValue(const std::string& s) {
    if (value) value->text = s;
}

}  // namespace tw
