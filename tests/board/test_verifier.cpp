// A stand-in for `tarnwhistle --verify-run FILE` in the board's tests: the "replay" says what to do.
//   exit N\n<text>   print <text> and exit with N
//   sleep S          sleep S seconds, then exit 0 saying nothing
//   spin             burn CPU until stopped
//   alloc MB         take and touch MB megabytes, then print "{}" and exit 0
//   crash            abort
//   chatter          print far more than any result line
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--verify-run") != 0) return 2;
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::string first = all.substr(0, all.find('\n'));
    std::string rest = all.find('\n') == std::string::npos ? "" : all.substr(all.find('\n') + 1);
    if (first.rfind("exit ", 0) == 0) {
        std::fwrite(rest.data(), 1, rest.size(), stdout);
        return std::atoi(first.c_str() + 5);
    }
    if (first.rfind("sleep ", 0) == 0) {
        sleep(static_cast<unsigned>(std::atoi(first.c_str() + 6)));
        return 0;
    }
    if (first == "spin") {
        volatile unsigned long turns = 0;
        for (;;) turns = turns + 1;
    }
    if (first.rfind("alloc ", 0) == 0) {
        size_t bytes = size_t(std::atol(first.c_str() + 6)) << 20;
        char* p = static_cast<char*>(std::malloc(bytes));
        if (!p) std::abort();
        std::memset(p, 1, bytes);
        std::printf("{}\n");
        std::free(p);
        return 0;
    }
    if (first == "crash") std::abort();
    if (first == "chatter") {
        for (int i = 0; i < 100000; ++i) std::printf("chatter chatter chatter\n");
        return 0;
    }
    return 3;
}
