/*
 * Sends the three log levels through one writer, which a shared flag can silence.
 */
#include "engine/Log.h"

#include <cstdio>

namespace tw::Log {
namespace {
bool g_quiet = false;

void Write(const char* tag, std::string_view message) {
    if (g_quiet) return;
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}
}  // namespace

void Info(std::string_view message) { Write("info", message); }
void Warning(std::string_view message) { Write("warn", message); }
void Error(std::string_view message) { Write("error", message); }

bool SetQuiet(bool quiet) {
    bool previous = g_quiet;
    g_quiet = quiet;
    return previous;
}

}  // namespace tw::Log
