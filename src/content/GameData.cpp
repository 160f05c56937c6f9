/*
 * Turns the JSON text of the roster and of the level themes into plain records, refusing the whole
 * file at a bad entry instead of keeping the good ones. Both parsers wrap each entry in a Reader,
 * translate names through the tables and store the record after its reader proved ok. A Reader
 * keeps its first error and hands back default values for fields it cannot read, so a record means
 * nothing until that check. The Load functions fetch the text, delegate to the parsers and log a
 * refusal.
 */
#include "content/GameData.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "content/ColorTools.h"
#include "engine/Log.h"

namespace tw {
namespace {

using nlohmann::json;

// Maps the spelling in the data files to the enum value, and back in NameOf. The first entry
// matters: Enum returns it after a failure, so a table must not be empty. A new enumerator needs
// an entry here before a file can use it. The tables are built during static initialisation, so
// initialisers in other source files must not rely on them.
template <typename E>
using NameTable = std::vector<std::pair<std::string_view, E>>;

const NameTable<Shape> kShapes{{"any", Shape::any},
                               {"circle", Shape::circle},
                               {"triangle", Shape::triangle},
                               {"square", Shape::square},
                               {"special", Shape::special}};
const NameTable<Collection> kCollections{{"orignal_collection", Collection::orignal_collection},
                                         {"first_expansion", Collection::first_expansion},
                                         {"second_expansion", Collection::second_expansion},
                                         {"third_expansion", Collection::third_expansion}};
const NameTable<BodyStyle> kBodies{{"standard", BodyStyle::standard}, {"egg", BodyStyle::egg},
                                   {"balloon", BodyStyle::balloon},   {"tall", BodyStyle::tall},
                                   {"wide", BodyStyle::wide},         {"mystery", BodyStyle::mystery},
                                   {"bird", BodyStyle::bird},         {"star", BodyStyle::star}};
const NameTable<EyeStyle> kEyes{{"round", EyeStyle::round}, {"big", EyeStyle::big},
                                {"happy", EyeStyle::happy}, {"sleepy", EyeStyle::sleepy},
                                {"dots", EyeStyle::dots},   {"one", EyeStyle::one}};
const NameTable<MouthStyle> kMouths{{"smile", MouthStyle::smile}, {"grin", MouthStyle::grin},
                                    {"open", MouthStyle::open},   {"tongue", MouthStyle::tongue},
                                    {"cat", MouthStyle::cat},     {"smirk", MouthStyle::smirk},
                                    {"fangs", MouthStyle::fangs}};
const NameTable<Accessory> kAccessories{{"none", Accessory::none},
                                        {"sunglasses", Accessory::sunglasses},
                                        {"cap", Accessory::cap},
                                        {"crown", Accessory::crown},
                                        {"bow", Accessory::bow},
                                        {"partyHat", Accessory::partyHat},
                                        {"antenna", Accessory::antenna},
                                        {"bolt", Accessory::bolt},
                                        {"horns", Accessory::horns},
                                        {"headphones", Accessory::headphones},
                                        {"leaf", Accessory::leaf},
                                        {"beanie", Accessory::beanie},
                                        {"topHat", Accessory::topHat},
                                        {"bandana", Accessory::bandana},
                                        {"glasses", Accessory::glasses},
                                        {"catEars", Accessory::catEars},
                                        {"bunnyEars", Accessory::bunnyEars},
                                        {"flower", Accessory::flower},
                                        {"mohawk", Accessory::mohawk},
                                        {"jesterHat", Accessory::jesterHat},
                                        {"shell", Accessory::shell},
                                        {"propeller", Accessory::propeller},
                                        {"chefHat", Accessory::chefHat},
                                        {"halo", Accessory::halo},
                                        {"scarf", Accessory::scarf}};
const NameTable<Pattern> kPatterns{{"none", Pattern::none},         {"belly", Pattern::belly},
                                   {"spots", Pattern::spots},       {"stripes", Pattern::stripes},
                                   {"freckles", Pattern::freckles}, {"patch", Pattern::patch}};
const NameTable<SkyStyle> kSkies{{"day", SkyStyle::day},
                                 {"sunset", SkyStyle::sunset},
                                 {"dusk", SkyStyle::dusk},
                                 {"night", SkyStyle::night}};
const NameTable<SkylineStyle> kSkylines{{"hills", SkylineStyle::hills},
                                        {"mesas", SkylineStyle::mesas},
                                        {"peaks", SkylineStyle::peaks},
                                        {"domes", SkylineStyle::domes}};
const NameTable<SurfaceStyle> kSurfaces{{"grass", SurfaceStyle::grass},
                                        {"sand", SurfaceStyle::sand},
                                        {"snow", SurfaceStyle::snow},
                                        {"moss", SurfaceStyle::moss}};
const NameTable<ObstacleStyle> kObstacles{{"log", ObstacleStyle::log},
                                          {"slab", ObstacleStyle::slab},
                                          {"icicles", ObstacleStyle::icicles},
                                          {"lantern", ObstacleStyle::lantern}};
const NameTable<DecorationKind> kDecorations{
    {"cloud", DecorationKind::cloud},     {"bush", DecorationKind::bush},
    {"flower", DecorationKind::flower},   {"tree", DecorationKind::tree},
    {"cactus", DecorationKind::cactus},   {"rock", DecorationKind::rock},
    {"crystal", DecorationKind::crystal}, {"pine", DecorationKind::pine},
    {"lantern", DecorationKind::lantern}, {"mushroom", DecorationKind::mushroom},
    {"balloon", DecorationKind::balloon}, {"kite", DecorationKind::kite}};

/// Reads the fields of one JSON object, remembering the first thing that was wrong.
class Reader {
public:
    // Keeps a reference to the JSON object, not a copy, so the parsed document has to outlive the
    // reader. `where` is put in front of the error message to locate the entry.
    Reader(const json& object, std::string where) : m_object(object), m_where(std::move(where)) {}

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Later failures are dropped because they are often consequences of the first, such as a
    // default value that then misses a range.
    void Fail(const std::string& what) {
        if (m_error.empty()) m_error = m_where + ": " + what;
    }

    // An empty result always means failure, since an empty text in the file is refused as well.
    // Colour and Enum rely on this to stop without reporting a second error.
    std::string String(const char* key) {
        const json* v = Member(key);
        if (!v) return {};
        // The type test has to come first: get_ref throws when the value is not a string.
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Fail(std::string("\"") + key + "\" must be a non-empty text");
            return {};
        }
        return v->get<std::string>();
    }

    float Number(const char* key) {
        const json* v = Member(key);
        if (!v) return 0.0f;
        if (!v->is_number()) {
            Fail(std::string("\"") + key + "\" must be a number");
            return 0.0f;
        }
        return v->get<float>();
    }

    // Judges by the JSON number type, not by the value, so 2 is accepted while 2.0 is refused.
    int Integer(const char* key) {
        const json* v = Member(key);
        if (!v) return 0;
        if (!v->is_number_integer()) {
            Fail(std::string("\"") + key + "\" must be a whole number");
            return 0;
        }
        return v->get<int>();
    }

    // Accepts the form with alpha too, as ParseHex does. On failure it returns a default Color and
    // leaves the error in the reader.
    Color Colour(const char* key) {
        const std::string text = String(key);
        if (text.empty()) return {};
        const auto c = ColorTools::ParseHex(text);
        if (!c) Fail(std::string("\"") + key + "\" is not a colour of the form #RRGGBB: \"" + text + "\"");
        return c.value_or(Color{});
    }

    // Looks the text up by exact, case-sensitive match. For "eyes": "huge" the table has no entry,
    // so the error lists the known names, "round, big, happy, sleepy, dots, one", and
    // EyeStyle::round is returned as a placeholder.
    template <typename E>
    E Enum(const char* key, const NameTable<E>& table, std::optional<E> fallback = std::nullopt) {
        // The fallback covers an absent key only. A key that is present with a wrong type or an
        // unknown name is still an error.
        if (fallback && !m_object.contains(key)) return *fallback;
        const std::string text = String(key);
        if (text.empty()) return table.front().second;
        for (const auto& [name, value] : table)
            if (name == text) return value;
        std::string known;
        for (const auto& [name, value] : table) known += (known.empty() ? "" : ", ") + std::string(name);
        Fail(std::string("\"") + key + "\" has the unknown value \"" + text + "\" (known: " + known + ")");
        return table.front().second;
    }

    // Returns null exactly when it has also called Fail, so a reader that is still ok proves that
    // the pointers it gave out are valid. They point into the parsed document and live as long as
    // it does.
    const json* Member(const char* key) {
        if (!m_object.is_object() || !m_object.contains(key)) {
            Fail(std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &m_object.at(key);
    }

private:
    const json& m_object;
    std::string m_where;
    std::string m_error;
};

// Gives nothing if the file cannot be opened. An empty file gives an empty text, which the parser
// then refuses as invalid JSON, so the two cases produce different messages.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives an empty view for a value without an entry. The returned views refer to string literals,
// so callers may keep them.
template <typename E>
std::string_view NameOf(const NameTable<E>& table, E value) {
    for (const auto& [name, v] : table)
        if (v == value) return name;
    return {};
}

}  // namespace

// Searches linearly and returns a pointer into `characters`, which adding or removing elements can
// invalidate. An unknown name gives null.
const CharacterData* RosterData::Find(std::string_view codeName) const {
    for (const CharacterData& c : characters)
        if (c.codeName == codeName) return &c;
    return nullptr;
}

std::string GameData::DisplayName(std::string_view codeName) {
    std::string name(codeName);
    for (char& ch : name)
        if (ch == '_') ch = ' ';
    return name;
}

// Counts a word at its first character and lets "_" only end a word. "Kuby_Kuby" reaches two words
// and ends inside one, so it passes. "_Kuby" and "Kuby__Kuby" fail at an underscore with no word
// before it.
bool GameData::IsValidCodeName(std::string_view codeName) {
    int words = 0;
    bool inWord = false;
    // isalnum is undefined for negative values other than EOF, hence the cast to unsigned char for
    // bytes above 127.
    for (char ch : codeName) {
        if (ch == '_') {
            if (!inWord) return false;
            inWord = false;
        } else if (std::isalnum(static_cast<unsigned char>(ch))) {
            if (!inWord) ++words;
            inWord = true;
        } else {
            return false;
        }
    }
    // Being inside a word at the end rules out a trailing "_" and an empty name; the count rules
    // out a single word such as "Kuby".
    return inWord && words >= 2;
}

std::string_view GameData::ShapeName(Shape shape) { return NameOf(kShapes, shape); }
std::string_view GameData::CollectionName(Collection collection) { return NameOf(kCollections, collection); }

// Checks each character in file order, then the initial character, which can be looked up only
// once the list is complete. `source` serves only to name the file in messages.
DataResult<RosterData> GameData::ParseCharacters(std::string_view text, std::string_view source) {
    const std::string file(source);
    // With the last argument false, a syntax error yields a discarded value instead of an
    // exception, so it must be tested before anything else touches root.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return DataResult<RosterData>::Fail(file + ": not valid JSON");
    if (!root.is_object() || !root.contains("characters") || !root["characters"].is_array())
        return DataResult<RosterData>::Fail(file + ": missing the array \"characters\"");

    RosterData roster;
    std::set<std::string> seen;
    const json& list = root["characters"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index is zero-based and identifies the entry even when its code name is missing or
        // malformed.
        Reader r(list[i], file + ": character " + std::to_string(i));
        CharacterData c;
        c.codeName = r.String("codeName");
        if (r.ok() && !IsValidCodeName(c.codeName))
            r.Fail("code name \"" + c.codeName + "\" is not two or more words joined by \"_\"");
        // The name is inserted only if it passed the checks above. insert reports false in
        // `second` when the name was already there.
        if (r.ok() && !seen.insert(c.codeName).second)
            return DataResult<RosterData>::Fail(file + ": duplicate code name \"" + c.codeName + "\"");
        c.name = DisplayName(c.codeName);
        c.shape = r.Enum("shape", kShapes);
        // Enum also returns Shape::any after a failure, so the ok() test separates a file that
        // really says "any" from a shape that could not be read.
        if (r.ok() && c.shape == Shape::any) r.Fail("a character cannot have the shape \"any\"");
        c.collection = r.Enum("collection", kCollections);
        // A separate reader lets the message name the character and the block. If "colors" is
        // missing, Member has already recorded that in r, and the check further down refuses the
        // entry.
        if (const json* colours = r.Member("colors"); colours) {
            Reader cr(*colours, file + ": " + c.codeName + " colors");
            c.primary = cr.Colour("primary");
            c.secondary = cr.Colour("secondary");
            c.accent = cr.Colour("accent");
            if (!cr.ok()) return DataResult<RosterData>::Fail(cr.error());
        }
        // The whole block is optional, and so is each field in it: an absent one gets the same
        // default that CharacterLook declares.
        if (list[i].is_object() && list[i].contains("look")) {
            Reader lr(list[i]["look"], file + ": " + c.codeName + " look");
            CharacterLook& look = c.look;
            look.body = lr.Enum("body", kBodies, std::optional{BodyStyle::standard});
            look.eyes = lr.Enum("eyes", kEyes, std::optional{EyeStyle::round});
            look.mouth = lr.Enum("mouth", kMouths, std::optional{MouthStyle::smile});
            look.accessory = lr.Enum("accessory", kAccessories, std::optional{Accessory::none});
            look.pattern = lr.Enum("pattern", kPatterns, std::optional{Pattern::none});
            if (!lr.ok()) return DataResult<RosterData>::Fail(lr.error());
        }
        // Settles all errors gathered in r since the start of the entry. It has to stay ahead of
        // push_back, or placeholder values would enter the roster.
        if (!r.ok()) return DataResult<RosterData>::Fail(r.error());
        roster.characters.push_back(std::move(c));
    }
    if (roster.characters.empty()) return DataResult<RosterData>::Fail(file + ": the roster is empty");

    Reader top(root, file);
    roster.initialCharacter = top.String("initialCharacter");
    if (!top.ok()) return DataResult<RosterData>::Fail(top.error());
    // Points into roster.characters, so it must not be used after the roster is moved into the
    // result.
    const CharacterData* initial = roster.Find(roster.initialCharacter);
    if (!initial)
        return DataResult<RosterData>::Fail(file + ": the initial character \"" + roster.initialCharacter +
                                            "\" is not in the roster");
    if (initial->shape == Shape::special)
        return DataResult<RosterData>::Fail(file + ": the initial character \"" + roster.initialCharacter +
                                            "\" is special and could not always be drawn");
    return {std::move(roster), {}};
}

// An unreadable file and a refused one take the same path out: one log line here, and the error
// handed to the caller as well.
DataResult<RosterData> GameData::LoadCharacters(const std::string& path) {
    const auto text = ReadText(path);
    DataResult<RosterData> result =
        text ? ParseCharacters(*text, path) : DataResult<RosterData>::Fail(path + ": cannot be read");
    if (!result) Log::Error("Character data refused: " + result.error);
    return result;
}

// Follows the same steps as ParseCharacters, with two additions: every theme needs a palette with
// all twelve colours, and a list of decorations that can fill the smallest gap.
DataResult<std::vector<ThemeData>> GameData::ParseThemes(std::string_view text, std::string_view source) {
    using Result = DataResult<std::vector<ThemeData>>;
    const std::string file(source);
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return Result::Fail(file + ": not valid JSON");
    if (!root.is_object() || !root.contains("themes") || !root["themes"].is_array())
        return Result::Fail(file + ": missing the array \"themes\"");

    std::vector<ThemeData> themes;
    std::set<std::string> seen;
    const json& list = root["themes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Reader r(list[i], file + ": theme " + std::to_string(i));
        ThemeData t;
        t.LevelName = r.String("LevelName");
        // LevelName must be unique within the file; unlike a code name, it may be any non-empty
        // text.
        if (r.ok() && !seen.insert(t.LevelName).second)
            return Result::Fail(file + ": duplicate LevelName \"" + t.LevelName + "\"");
        t.sky = r.Enum("sky", kSkies);
        t.skyline = r.Enum("skyline", kSkylines);
        t.surface = r.Enum("surface", kSurfaces);
        t.obstacle = r.Enum("obstacle", kObstacles);
        if (const json* pal = r.Member("palette"); pal) {
            Reader pr(*pal, file + ": " + t.LevelName + " palette");
            ThemePalette& p = t.palette;
            p.skyTop = pr.Colour("skyTop");
            p.skyBottom = pr.Colour("skyBottom");
            p.glow = pr.Colour("glow");
            p.far = pr.Colour("far");
            p.mid = pr.Colour("mid");
            p.near = pr.Colour("near");
            p.surface = pr.Colour("surface");
            p.surfaceLight = pr.Colour("surfaceLight");
            p.body = pr.Colour("body");
            p.bodyDark = pr.Colour("bodyDark");
            p.accent = pr.Colour("accent");
            p.obstacle = pr.Colour("obstacle");
            if (!pr.ok()) return Result::Fail(pr.error());
        }
        const json* decorations = r.Member("decorations");
        if (decorations && !decorations->is_array()) r.Fail("\"decorations\" must be an array");
        // Must come before the loop: a null `decorations` or one that is not an array has set an
        // error in r, so passing here makes the dereference below valid.
        if (!r.ok()) return Result::Fail(r.error());
        // Starts false for each theme, so an empty decorations array is refused too, by the check
        // after the loop.
        bool fitsBetweenHoles = false;
        for (std::size_t k = 0; k < decorations->size(); ++k) {
            Reader dr((*decorations)[k], file + ": " + t.LevelName + " decoration " + std::to_string(k));
            DecorationData d;
            d.kind = dr.Enum("sprite", kDecorations);
            d.minRotRange = dr.Number("minRotRange");
            d.maxRotRange = dr.Number("maxRotRange");
            d.stepSize = dr.Integer("stepSize");
            // The ok() guard matters because Integer returns 0 on failure, which would otherwise
            // be judged as a step size. Values 1, 2 and 3 pass.
            if (dr.ok() && (d.stepSize < 1 || d.stepSize > 3))
                dr.Fail("stepSize " + std::to_string(d.stepSize) + " is outside 1..3");
            // Equal limits are allowed and describe a fixed rotation. Negative limits are fine as
            // long as they are in order, such as -10 to 5.
            if (dr.ok() && d.minRotRange > d.maxRotRange) dr.Fail("minRotRange is above maxRotRange");
            if (!dr.ok()) return Result::Fail(dr.error());
            // One decoration of step size 1 is enough; sizes 3, 1, 2 leave this true from the
            // second entry on.
            fitsBetweenHoles = fitsBetweenHoles || d.stepSize == 1;
            t.backgroundObjects.push_back(d);
        }
        // The track hangs a decoration between two holes too, and only stepSize 1 fits there.
        if (!fitsBetweenHoles)
            return Result::Fail(file + ": " + t.LevelName + " has no decoration of stepSize 1");
        themes.push_back(std::move(t));
    }
    // An empty "themes" array passes the shape check at the top and is caught here, so a
    // successful result holds at least one theme.
    if (themes.empty()) return Result::Fail(file + ": no level theme");
    return {std::move(themes), {}};
}

// Counterpart of LoadCharacters: the path doubles as the source name, so messages from the parser
// begin with it.
DataResult<std::vector<ThemeData>> GameData::LoadThemes(const std::string& path) {
    const auto text = ReadText(path);
    auto result =
        text ? ParseThemes(*text, path) : DataResult<std::vector<ThemeData>>::Fail(path + ": cannot be read");
    if (!result) Log::Error("Level theme data refused: " + result.error);
    return result;
}

}  // namespace tw
