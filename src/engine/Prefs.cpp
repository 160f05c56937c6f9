#include "engine/Prefs.h"

#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tw::Prefs {
namespace {

struct Store {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

struct State {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    bool flushFailureLogged = false;
    // False after a load that left files it could not read, set aside or put back: never written over.
    bool writesAllowed = true;
    // The file the store came from: it is written back there even if the data folder changes later.
    std::string path;
    Store store;
};

State& TheState() {
    static State state;
    return state;
}

/// What a preference file holds, and how many of its values were not of their kind (left out).
struct Decoded {
    Store store;
    int ignored = 0;
};

/// The store held by a preference file, or nothing (with `problem` saying why) when it is not one. A
/// single value of the wrong kind or out of range is only that value lost: it is left out and counted.
std::optional<Decoded> Decode(std::string_view bytes, std::string& problem) {
    nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    Decoded decoded;
    Store& store = decoded.store;
    if (auto ints = document.find("ints"); ints != document.end()) {
        if (!ints->is_object()) {
            problem = "\"ints\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : ints->items()) {
            // A value past the int range was not written by us; reading it would silently wrap.
            const bool fits = value.is_number_integer() &&
                              (value.is_number_unsigned()
                                   ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                   : (value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                      value.get<int64_t>() <= std::numeric_limits<int>::max()));
            if (!fits) {
                ++decoded.ignored;
                continue;
            }
            store.ints[key] = static_cast<int>(value.get<int64_t>());
        }
    }
    if (auto strings = document.find("strings"); strings != document.end()) {
        if (!strings->is_object()) {
            problem = "\"strings\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                ++decoded.ignored;
                continue;
            }
            // A key is either kind, never both; an edited file might repeat one, the string wins.
            store.ints.erase(key);
            store.strings[key] = value.get<std::string>();
        }
    }
    return decoded;
}

std::string Encode(const Store& store) {
    nlohmann::json document = {{"ints", nlohmann::json::object()}, {"strings", nlohmann::json::object()}};
    for (const auto& [key, value] : store.ints) document["ints"][key] = value;
    for (const auto& [key, value] : store.strings) document["strings"][key] = value;
    // A string that is not UTF-8 would make the writer throw; it is stored with U+FFFD in its place.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Load(State& state) {
    state.path = Platform::DataFolder() + "/prefs.json";
    state.store = Store{};
    state.loaded = true;
    state.dirty = false;
    state.flushFailureLogged = false;

    const auto decodes = [](std::string_view bytes, std::string& problem) {
        return Decode(bytes, problem).has_value();
    };
    const AtomicFile::Loaded loaded = AtomicFile::LoadBest(state.path, decodes);
    state.writesAllowed = loaded.writesAllowed;
    std::string problem;
    std::optional<Decoded> decoded = loaded.bytes ? Decode(*loaded.bytes, problem) : std::nullopt;
    if (!decoded) return;
    state.store = std::move(decoded->store);
    if (decoded->ignored == 0 || !state.writesAllowed) return;
    // The file as it was is kept aside (it may hold a hand edit worth reading), and the values that
    // were good are written back in its place.
    if (auto aside = AtomicFile::SetAside(state.path, state.path)) {
        Log::Warning("prefs.json held " + std::to_string(decoded->ignored) +
                     " value(s) of the wrong kind, ignored (defaults used); the file as it was is kept as " +
                     *aside);
        state.dirty = true;
        std::string error;
        if (AtomicFile::Write(state.path, Encode(state.store), &error)) state.dirty = false;
    } else {
        Log::Error("prefs.json held values of the wrong kind and could not be set aside: it is not written "
                   "until the next start");
        state.writesAllowed = false;
    }
}

State& Loaded() {
    State& state = TheState();
    if (!state.loaded) Load(state);
    return state;
}

}  // namespace

int GetInt(const std::string& key, int fallback) {
    std::lock_guard lock(TheState().mutex);
    const Store& store = Loaded().store;
    auto found = store.ints.find(key);
    return found != store.ints.end() ? found->second : fallback;
}

void SetInt(const std::string& key, int value) {
    std::lock_guard lock(TheState().mutex);
    State& state = Loaded();
    state.store.strings.erase(key);
    state.store.ints[key] = value;
    state.dirty = true;
}

std::string GetString(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(TheState().mutex);
    const Store& store = Loaded().store;
    auto found = store.strings.find(key);
    return found != store.strings.end() ? found->second : fallback;
}

void SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(TheState().mutex);
    State& state = Loaded();
    state.store.ints.erase(key);
    state.store.strings[key] = value;
    state.dirty = true;
}

bool HasKey(const std::string& key) {
    std::lock_guard lock(TheState().mutex);
    const Store& store = Loaded().store;
    return store.ints.count(key) != 0 || store.strings.count(key) != 0;
}

void DeleteKey(const std::string& key) {
    std::lock_guard lock(TheState().mutex);
    State& state = Loaded();
    if (state.store.ints.erase(key) + state.store.strings.erase(key) != 0) state.dirty = true;
}

void DeleteAll() {
    std::lock_guard lock(TheState().mutex);
    State& state = Loaded();
    state.store = Store{};
    state.dirty = true;
}

bool Flush() {
    std::lock_guard lock(TheState().mutex);
    State& state = Loaded();
    if (!state.dirty) return true;
    std::string error = "the preference files found at start-up are left alone until the next start";
    if (!state.writesAllowed || !AtomicFile::Write(state.path, Encode(state.store), &error)) {
        // Games flush often; one line is enough until a write works again.
        if (!state.flushFailureLogged) Log::Error("Could not write " + state.path + ": " + error);
        state.flushFailureLogged = true;
        return false;
    }
    state.dirty = false;
    state.flushFailureLogged = false;
    return true;
}

void Reload() {
    std::lock_guard lock(TheState().mutex);
    Load(TheState());
}

}  // namespace tw::Prefs
