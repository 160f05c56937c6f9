#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace tw {

/// One row of the statistics page: the label that shows its value.
class StatisticInfo : public Component {
public:
    Ref<Text> value;

    void setValue(const std::string& s);
};

}  // namespace tw
