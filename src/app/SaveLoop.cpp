/*
 * Loads the record once, then raises its games-played count and saves it without end, printing one
 * line per attempt, so the last "saved" line tells which count was last reported as stored.
 */
#include "app/SaveLoop.h"

#include <unistd.h>

#include <string>

#include "save/ProgressManager.h"

namespace tw {
namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        // May take only part of the line, so the rest is sent on the next pass.
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;  // nobody listens any more: the loop goes on until it is killed
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int RunSaveLoop() {
    ProgressManager& manager = ProgressManager::Instance();
    manager.LoadProgress();
    Say("loaded " + std::to_string(manager.progress.Stats_GamesPlayed));
    for (;;) {
        ++manager.progress.Stats_GamesPlayed;
        if (manager.SaveProgress(false)) {
            Say("saved " + std::to_string(manager.progress.Stats_GamesPlayed));
        } else {
            // Takes the step back so the next try saves the same number: if 8 fails, 8 is tried
            // again.
            --manager.progress.Stats_GamesPlayed;
            Say("failed");
            ::usleep(10000);
        }
    }
}

}  // namespace tw
