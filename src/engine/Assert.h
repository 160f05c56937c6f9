#pragma once
#include <cstdio>
#include <cstdlib>

/// A broken invariant of our own code: prints the mistake and where, then aborts (in every build).
#define TW_ASSERT(condition, message)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, message, \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
