/*
 * Decides whether the game uses an online board, and starts or stops its client. The address comes
 * from the first source in UrlFromAnywhere that has one, and Url() turns an unusable address into
 * an empty one, which keeps the client off. Values from SetCommandLine are read afresh at each
 * call, so it has to run before the calls it should affect. The player's answer goes through
 * Answer into the preferences, where StartIfAgreed and ShouldAsk find it.
 */
#include "services/BoardSetup.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "services/BoardClient.h"

namespace tw::BoardSetup {
namespace {

struct CommandLineBoard {
    std::string url;
    std::string name;
};

CommandLineBoard& FromCommandLine() {
    static CommandLineBoard board;
    return board;
}

bool IsHttpUrl(std::string_view url) {
    if (url.size() > 200) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\') return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}

std::string UrlFromAnywhere() {
    if (!FromCommandLine().url.empty()) return FromCommandLine().url;
    if (const char* env = std::getenv("TARNWHISTLE_BOARD_URL"); env && *env) return env;
    return Prefs::GetString(kUrlPref);
}

void Start(const std::string& url, const std::string& name) {
    BoardClient::SetActive(std::make_unique<BoardClient>(BoardClient::Config{url, name, Platform::DataFolder()}));
    Log::Info("online board: posting best runs to " + url + " as '" + name + "'");
}

}  // namespace

void SetCommandLine(std::string url, std::string name) { FromCommandLine() = {std::move(url), std::move(name)}; }

std::string Url() {
    const std::string url = UrlFromAnywhere();
    if (url.empty() || IsHttpUrl(url)) return url;
    static bool said = false;
    // Url() runs on several paths, so the flag keeps the warning to one per launch.
    if (!std::exchange(said, true)) Log::Warning("online board: '" + url + "' is no http(s) address; the board is off");
    return {};
}

std::string CleanName(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // For "  Al " the first non-space is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters
    // remain.
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    std::size_t characters = 0;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return {};
        if ((c & 0xC0) != 0x80) ++characters;  // count UTF-8 lead bytes, not continuation bytes
    }
    return characters >= 1 && characters <= kMaxNameLength ? std::string(name) : std::string();
}

bool ShouldAsk() {
    // A name on the command line already counts as the answer; otherwise any stored value but the
    // two answers means not asked yet.
    return !Url().empty() && FromCommandLine().name.empty() && Prefs::GetInt(kConsentPref) != kAgreed &&
           Prefs::GetInt(kConsentPref) != kDeclined;
}

void StartIfAgreed() {
    const std::string url = Url();
    // A running client is kept, so a second call neither replaces it nor takes up a changed name.
    if (url.empty() || BoardClient::Active()) return;
    if (!FromCommandLine().name.empty()) {
        const std::string name = CleanName(FromCommandLine().name);
        if (name.empty()) {
            Log::Warning("online board: --board-name needs 1 to 16 characters; the board is off");
            return;
        }
        Start(url, name);
        return;
    }
    const std::string name = CleanName(Prefs::GetString(kNamePref));
    if (Prefs::GetInt(kConsentPref) == kAgreed && !name.empty()) Start(url, name);
}

void Answer(bool agreed, const std::string& name) {
    const std::string clean = CleanName(name);
    // A yes with an unusable name is stored as a no, so ShouldAsk stays false afterwards and no
    // client starts.
    Prefs::SetInt(kConsentPref, agreed && !clean.empty() ? kAgreed : kDeclined);
    if (agreed && !clean.empty()) Prefs::SetString(kNamePref, clean);
    Prefs::Flush();
    if (agreed && !clean.empty()) StartIfAgreed();
}

void Stop() { BoardClient::SetActive(nullptr); }

}  // namespace tw::BoardSetup
