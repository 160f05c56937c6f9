/*
 * Starts the run board's server from its command line, or carries out a single disqualification
 * and leaves. Options are parsed first, then the store is opened, the verifier checked and the
 * port bound; a failure in one of these steps ends the process with a message on stderr before
 * anything is served. Serve then runs on the main thread while a second thread waits for a stop
 * signal.
 */
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "board/BoardOptions.h"
#include "board/BoardServer.h"

using namespace tw::board;

namespace {
BoardServer* g_server = nullptr;
}

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseBoardOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "tarnwhistle-board: %s\n%s", error.c_str(), BoardUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(BoardUsage(), stdout);
        return 0;
    }
    auto store = OpenStore(options->store, error);
    if (!store) {
        std::fprintf(stderr, "tarnwhistle-board: %s\n", error.c_str());
        return 1;
    }
    // Comes before the verifier check, so disqualifying a run needs only the store.
    if (!options->disqualify.empty()) {
        if (!store->Disqualify(options->disqualify, options->disqualifyReason)) {
            std::fprintf(stderr, "tarnwhistle-board: no run %s\n", options->disqualify.c_str());
            return 1;
        }
        std::printf("run %s disqualified: kept, off its board\n", options->disqualify.c_str());
        return 0;
    }
    const std::string& verifier = options->config.verifier.path;
    if (access(verifier.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "tarnwhistle-board: the verifier %s cannot be run (give --verifier PATH)\n",
                     verifier.c_str());
        return 1;
    }

    // Writing to a connection the client has closed would otherwise end the process; with the
    // signal ignored the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);
    BoardServer server(*store, options->config);
    int port = server.Bind(options->host, options->port);
    if (port < 0) {
        std::fprintf(stderr, "tarnwhistle-board: cannot listen on %s:%d\n", options->host.c_str(), options->port);
        return 1;
    }
    // SIGINT and SIGTERM stop it cleanly: a waiting thread turns the signal into Stop().
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the waiter starts: a new thread inherits the mask, and sigwait needs its
    // signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    g_server = &server;
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        g_server->Stop();
    });
    std::printf("tarnwhistle-board: listening on http://%s:%d (store %s, verifier %s%s)\n", options->host.c_str(),
                port, options->store.c_str(), verifier.c_str(), options->config.allowFastRuns ? ", fast runs allowed" : "");
    std::fflush(stdout);
    server.Serve();
    if (waiter.joinable()) {
        // If Serve returned without a signal, the waiter still sits in sigwait and join would hang
        // without this one.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    }
    return 0;
}
