#pragma once
#include "engine/Component.h"

namespace tw {

/// On the home page: the first time a board is configured, opens the question whether to post runs
/// there and under which name. Asked once per launch at most; an answer (or closing it) is kept.
class BoardQuestionPrompt : public Component {
public:
    void Start() override;
};

}  // namespace tw
