#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

#include "engine/Platform.h"

namespace tw::QuitSignals {
namespace {

std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void OnSignal(int signal) {
    g_received = signal;
    Platform::Quit();  // a lock-free atomic store, safe in a handler
}

}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The handler is put back to the default once it has run: a second signal ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int Received() { return g_received; }

}  // namespace tw::QuitSignals
