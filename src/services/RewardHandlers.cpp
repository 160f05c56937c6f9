#include "services/RewardHandlers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tw {
namespace {

/// The reward kinds take channels 0 to 2 (their values); the between-match advert the next one.
constexpr int kBetweenMatchChannel = 3;

struct Entry {
    std::uint64_t id;
    int channel;
    RewardStep step;
    RewardHandlers::Handler handler;
};

struct Table {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
};

Table& Handlers() {
    // Never destroyed: a registration held by a long-lived object may drop itself after the statics go.
    static Table* table = new Table;
    return *table;
}

}  // namespace

RewardHandlers::Registration::Registration(Registration&& other) noexcept
    : m_id(std::exchange(other.m_id, 0)) {}

RewardHandlers::Registration& RewardHandlers::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        Drop();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void RewardHandlers::Registration::Drop() {
    if (m_id == 0) return;
    std::vector<Entry>& entries = Handlers().entries;
    const std::uint64_t id = std::exchange(m_id, 0);
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

RewardHandlers::Registration RewardHandlers::Add(int channel, RewardStep step, Handler handler) {
    Table& table = Handlers();
    const std::uint64_t id = table.nextId++;
    table.entries.push_back({id, channel, step, std::move(handler)});
    return Registration(id);
}

RewardHandlers::Registration RewardHandlers::OnReward(rewardedVideoType kind, RewardStep step,
                                                      Handler handler) {
    return Add(static_cast<int>(kind), step, std::move(handler));
}

RewardHandlers::Registration RewardHandlers::OnBetweenMatchClosed(RewardStep step, Handler handler) {
    return Add(kBetweenMatchChannel, step, std::move(handler));
}

void RewardHandlers::PayReward(rewardedVideoType kind) { Run(static_cast<int>(kind)); }

void RewardHandlers::BetweenMatchClosed() { Run(kBetweenMatchChannel); }

void RewardHandlers::Run(int channel) {
    // The turn is fixed before any handler runs; each is looked up again just before its turn, since a
    // handler may end the life of another owner (a scene change) or register new ones.
    std::vector<std::pair<RewardStep, std::uint64_t>> turns;
    for (const Entry& e : Handlers().entries)
        if (e.channel == channel) turns.emplace_back(e.step, e.id);
    std::stable_sort(turns.begin(), turns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& turn : turns) {
        const std::uint64_t id = turn.second;
        const std::vector<Entry>& entries = Handlers().entries;
        const auto found =
            std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries.end() || !found->handler) continue;
        // A copy: the handler may drop its own registration while it runs.
        const Handler handler = found->handler;
        handler();
    }
}

}  // namespace tw
