#include "board/Store.h"

#include <charconv>

#include "board/RedisStore.h"
#include "board/SqliteStore.h"

namespace tw::board {

std::unique_ptr<Store> OpenStore(const std::string& spec, std::string& error) {
    try {
        if (spec.starts_with("sqlite:") && spec.size() > 7) return std::make_unique<SqliteStore>(spec.substr(7));
        if (spec.starts_with("redis://")) {
            std::string rest = spec.substr(8);
            while (!rest.empty() && rest.back() == '/') rest.pop_back();
            size_t colon = rest.rfind(':');
            int port = 6379;
            std::string host = rest;
            if (colon != std::string::npos) {
                host = rest.substr(0, colon);
                // The number must reach the end of the text, so 6380x and an empty port are
                // refused.
                auto [end, ec] = std::from_chars(rest.data() + colon + 1, rest.data() + rest.size(), port);
                if (ec != std::errc() || end != rest.data() + rest.size() || port < 1 || port > 65535) {
                    error = "the Redis address has no valid port: " + spec;
                    return nullptr;
                }
            }
            if (host.empty()) host = "127.0.0.1";
            return std::make_unique<RedisStore>(host, port);
        }
        error = "a store is sqlite:PATH or redis://HOST:PORT, not " + spec;
    } catch (const StoreError& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace tw::board
