/*
 * Converts progress records to compact JSON text and back. Both directions walk the same member
 * list: Write visits it with MemberWriter, which appends text, and Read visits it with
 * MemberReader, which fills a default record from the parsed object. ProgressManager computes the
 * save's digest over the text Write produces, so the output has to stay identical byte for byte
 * for an unchanged record. Strings pass through ValidUtf8 on the way out, which keeps the text
 * valid JSON whatever bytes a field holds.
 */
#include "save/RecordText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Assert.h"

namespace tw::RecordText {
namespace {

// The one list of stored members, in stored order, so that the writer and the reader cannot drift.
template <class Record, class Visit>
void VisitV1Members(Record& r, Visit&& visit) {
    // Renaming, reordering or inserting a member changes the written text, and with it the digest
    // of saves already on disk. Record is const when writing and mutable when reading, which is
    // what picks the visitor's overloads.
    visit("saveVersion", r.saveVersion);
    visit("hash", r.hash);
    visit("googlePlayUserId", r.googlePlayUserId);
    visit("Coins", r.Coins);
    visit("HighScore", r.HighScore);
    visit("adsPurchased", r.adsPurchased);
    visit("purchasedExpansions", r.purchasedExpansions);
    visit("SelectedCharacter", r.SelectedCharacter);
    visit("UnlockedCharacters", r.UnlockedCharacters);
    visit("Language", r.Language);
    visit("Stats_AllTimeCoins", r.Stats_AllTimeCoins);
    visit("Stats_AllPacksOpened", r.Stats_AllPacksOpened);
    visit("Stats_GameTime", r.Stats_GameTime);
    visit("Stats_GamesPlayed", r.Stats_GamesPlayed);
    visit("Stats_MissionsCompleted", r.Stats_MissionsCompleted);
    visit("Stats_Steps", r.Stats_Steps);
    visit("Stats_Jumps", r.Stats_Jumps);
    visit("Stats_Crouches", r.Stats_Crouches);
    visit("Stats_StepDeaths", r.Stats_StepDeaths);
    visit("Stats_ObstacleDeaths", r.Stats_ObstacleDeaths);
    visit("Stats_HoleDeaths", r.Stats_HoleDeaths);
    visit("Stats_TimeDeaths", r.Stats_TimeDeaths);
    // Only the two parallel lists are stored, not the map Stats_CharacterGamesPlayed. The caller
    // mirrors the map into them before Write and rebuilds it after Read.
    visit("Stats_CharacterGamesPlayed_Name", r.Stats_CharacterGamesPlayed_Name);
    visit("Stats_CharacterGamesPlayed_Count", r.Stats_CharacterGamesPlayed_Count);
    visit("lastTimeStampGameAd", r.lastTimeStampGameAd);
    visit("lastMatchesScore", r.lastMatchesScore);
    visit("remainingAds", r.remainingAds);
    visit("lastTimeStampCoins", r.lastTimeStampCoins);
    visit("MissionToday", r.MissionToday);
    visit("MissionRefresh", r.MissionRefresh);
    visit("Mission1", r.Mission1);
    visit("Mission2", r.Mission2);
    visit("Mission3", r.Mission3);
    visit("Mission1Completed", r.Mission1Completed);
    visit("Mission2Completed", r.Mission2Completed);
    visit("Mission3Completed", r.Mission3Completed);
    visit("Mission1Progress", r.Mission1Progress);
    visit("Mission2Progress", r.Mission2Progress);
    visit("Mission3Progress", r.Mission3Progress);
    visit("Mission1Redeemed", r.Mission1Redeemed);
    visit("Mission2Redeemed", r.Mission2Redeemed);
    visit("Mission3Redeemed", r.Mission3Redeemed);
    visit("Mission1Name", r.Mission1Name);
    visit("Mission2Name", r.Mission2Name);
    visit("Mission3Name", r.Mission3Name);
}

// The longest value, -2147483648, takes 11 characters, so 16 are enough and to_chars cannot fail
// here. It writes no terminator, so result.ptr marks the end.
void AppendInt(std::string& out, int32_t value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Escapes byte by byte, which works because the bytes of a multi-byte UTF-8 sequence are all 0x80
// or above: they match no case and are copied unchanged.
void AppendString(std::string& out, const std::string& value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : ValidUtf8(value)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                auto byte = static_cast<unsigned char>(c);
                // The remaining control bytes become a four-digit escape. Byte 0x1F gives the
                // digits 001f: the shift yields 1 and the mask 15, which is 'f'.
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
            }
        }
    }
    out += '"';
}

// Appends one member per call, with the overload chosen by the field's type. The same object must
// serve the whole walk, since `first` decides whether a comma is due.
struct MemberWriter {
    std::string& out;
    bool first = true;

    // The name goes out unescaped, so it must hold no quote, backslash or control character.
    void Name(const char* name) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
    }
    void operator()(const char* name, int32_t value) {
        Name(name);
        AppendInt(out, value);
    }
    // Without this overload a bool would promote to int32_t and be written as 1 or 0, which
    // MemberReader rejects for a bool field.
    void operator()(const char* name, bool value) {
        Name(name);
        out += value ? "true" : "false";
    }
    void operator()(const char* name, const std::string& value) {
        Name(name);
        AppendString(out, value);
    }
    void operator()(const char* name, const GameProgressV1::StringList& list) {
        TW_ASSERT(list != nullptr, "a record list was set to null");
        Name(name);
        out += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0) out += ',';
            AppendString(out, (*list)[i]);
        }
        out += ']';
    }
    void operator()(const char* name, const GameProgressV1::IntList& list) {
        TW_ASSERT(list != nullptr, "a record list was set to null");
        Name(name);
        out += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0) out += ',';
            AppendInt(out, (*list)[i]);
        }
        out += ']';
    }
};

using Json = nlohmann::json;

[[noreturn]] void WrongType(const char* name) {
    throw SaveDataError(std::string("member ") + name + " of the save text has the wrong type");
}

// Accepts whole numbers in the int32_t range and throws for the rest, including 1.0, which the
// parser holds as floating point.
int32_t ReadInt(const Json& value, const char* name) {
    // The parser stores non-negative integers as unsigned, so these are tested before any signed
    // conversion: 18446744073709551615 read as int64_t would turn into -1 and pass the range check
    // below.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max())) {
            WrongType(name);
        }
        return static_cast<int32_t>(value.get<std::uint64_t>());
    }
    if (!value.is_number_integer()) WrongType(name);
    auto wide = value.get<std::int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) WrongType(name);
    return static_cast<int32_t>(wide);
}

// A member absent from the object leaves the field at its default, which lets older texts load.
// One that is present with another type, null included, throws through WrongType.
struct MemberReader {
    const Json& object;

    const Json* Find(const char* name) const {
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }
    void operator()(const char* name, int32_t& field) {
        if (const Json* v = Find(name)) field = ReadInt(*v, name);
    }
    void operator()(const char* name, bool& field) {
        if (const Json* v = Find(name)) {
            if (!v->is_boolean()) WrongType(name);
            field = v->get<bool>();
        }
    }
    void operator()(const char* name, std::string& field) {
        if (const Json* v = Find(name)) {
            if (!v->is_string()) WrongType(name);
            field = v->get<std::string>();
        }
    }
    void operator()(const char* name, GameProgressV1::StringList& list) {
        const Json* v = Find(name);
        if (v == nullptr) return;
        if (!v->is_array()) WrongType(name);
        // Elements go into a new vector that replaces the field's pointer only once all have
        // passed, so a bad element leaves the old list intact and records sharing that list never
        // see a change.
        auto read = std::make_shared<std::vector<std::string>>();
        for (const Json& element : *v) {
            if (!element.is_string()) WrongType(name);
            read->push_back(element.get<std::string>());
        }
        list = std::move(read);
    }
    void operator()(const char* name, GameProgressV1::IntList& list) {
        const Json* v = Find(name);
        if (v == nullptr) return;
        if (!v->is_array()) WrongType(name);
        auto read = std::make_shared<std::vector<int32_t>>();
        for (const Json& element : *v) read->push_back(ReadInt(element, name));
        list = std::move(read);
    }
};

}  // namespace

// Text that is already valid comes back unchanged, so a second pass alters nothing.
// ProgressManager relies on this when it stores the result in the record and Write then applies it
// again.
std::string ValidUtf8(std::string_view text) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length of the sequence `lead` starts and the range of its second byte, which also rules
        // out overlong forms, surrogates and code points past U+10FFFF; 0 for a byte that starts none.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // Counts the bytes accepted so far, the lead included. For E2 82 41 it reaches 2, then 41
        // fails the range test: the first two bytes become one replacement, and 41 is read next as
        // 'A'.
        std::size_t good = length == 0 ? 0 : 1;
        // The size check ends a sequence cut off by the end of the text, which then gets a
        // replacement too.
        while (good < length && i + good < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + good]);
            if (good == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) break;
            ++good;
        }
        if (length != 0 && good == length) {
            out.append(text.substr(i, length));
        } else {
            // One replacement for the well-formed start of a sequence; the byte that broke it is read anew.
            out += kReplacement;
            // A byte that starts no sequence leaves `good` at 0; stepping at least one byte keeps
            // the loop from running forever.
            good = std::max<std::size_t>(good, 1);
        }
        i += good;
    }
    return out;
}

std::string Write(const GameProgressV1& record) {
    std::string out;
    out.reserve(1024);
    out += '{';
    MemberWriter writer{out};
    VisitV1Members(record, writer);
    out += '}';
    return out;
}

std::string Write(const GameProgress& record) {
    // The cast selects the base overload; without it this function would call itself without end.
    std::string out = Write(static_cast<const GameProgressV1&>(record));
    out.pop_back();  // reopen the object for the members the later shape adds
    // The leading comma is right unconditionally, because the base members before it are always
    // written.
    out += ",\"appVersion\":";
    AppendString(out, record.appVersion);
    if (!record.Modes.empty()) {
        out += ",\"Modes\":";
        AppendString(out, record.Modes);
    }
    out += '}';
    return out;
}

GameProgress Read(std::string_view text) {
    // Drops the zero padding that decrypted text carries. No content is lost, as AppendString
    // escapes zero bytes inside strings. With no zero byte, find returns npos and the whole text
    // is kept.
    text = text.substr(0, text.find('\0'));
    // With exceptions off, malformed text yields a discarded value, so the caller sees
    // SaveDataError instead of the library's own exception type.
    Json object = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (object.is_discarded() || !object.is_object()) throw SaveDataError("the save text is not a record");
    GameProgress record;
    MemberReader reader{object};
    // Members of the object that the list does not name are ignored.
    VisitV1Members(record, reader);
    reader("appVersion", record.appVersion);
    reader("Modes", record.Modes);
    return record;
}

}  // namespace tw::RecordText
