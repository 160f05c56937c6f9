#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class ProgressManager;

/// Adds every finished match to the lifetime statistics of the progress record and posts the score
/// to the leaderboard. One long-lived instance; a later copy destroys its own object.
class StatisticsManager : public Component {
public:
    static Ref<StatisticsManager> instance;

    void Awake() override;

    /// One finished match: its steps, jumps, crouches and whole seconds, the move code of the step it
    /// was lost on ('w', 'u', 'd', or 't' for the time bar) and the code name of the selected
    /// character. Saves. A match of real play (`postScore`) that climbed at least one step also goes on
    /// the leaderboard, so the board lists no lesson and no empty run.
    void SaveStatistics(int steps, int jumps, int crouchs, int time, char16_t deathType,
                        const std::string& character, bool postScore = true);

private:
    static ProgressManager& progressManager();
};

}  // namespace tw
