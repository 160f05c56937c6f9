/*
 * Gives source folders a floor number from a table and lists the includes that reach a folder on
 * the same or a higher floor. CheckFloors passes each line of the files in placed folders to
 * IncludedFolder, which judges the text alone without preprocessing, so an include inside a
 * disabled block counts too. Folders and files are sorted before the visit, which keeps the order
 * of the breaches stable.
 */
#include "structure/FloorCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tw::test {
namespace {

/// The folder an include line's header lies in ("run" of `#include "run/Coin.h"`, quoted or angled)
/// and the line up to the header's end; nothing for any other line or a header without a folder.
bool IncludedFolder(const std::string& line, std::string& folder, std::string& text) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    // A longer word such as include_next passes here but is refused below, where a quote or an
    // angle bracket must follow.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    const char close = line[i] == '"' ? '"' : '>';
    const std::size_t start = i + 1;
    const std::size_t slash = line.find('/', start);
    const std::size_t end = line.find(close, start);
    // A slash past the closing sign belongs to a trailing comment, as in `#include "A.h" // note`,
    // and a slash right at the start is an absolute path; neither names a folder.
    if (slash == std::string::npos || end == std::string::npos || slash > end || slash == start) return false;
    folder = line.substr(start, slash - start);
    // Refuses relative parts such as "..". The unsigned char matters, as isalnum is undefined for
    // negative values.
    if (!std::all_of(folder.begin(), folder.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
        return false;
    text = line.substr(0, end + 1);
    return true;
}

}  // namespace

FloorTable ReadFloorTable(const std::filesystem::path& file) {
    FloorTable table;
    std::ifstream in(file);
    if (!in) {
        table.errors.push_back("cannot read " + file.string());
        return table;
    }
    std::string line;
    int floor = 0;
    while (std::getline(in, line)) {
        // A comment needs its # in the first column.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string folder;
        bool any = false;
        while (words >> folder) {
            any = true;
            // A repeated folder keeps the floor of its first mention.
            if (!table.floorOf.emplace(folder, floor).second)
                table.errors.push_back(folder + " is named twice");
        }
        // Only a line that named a folder uses up a floor, so blank lines leave no gap in the
        // numbers.
        if (any) ++floor;
    }
    return table;
}

std::vector<FloorBreach> CheckFloors(const std::filesystem::path& root, const FloorTable& table) {
    namespace fs = std::filesystem;
    std::vector<FloorBreach> breaches;
    std::vector<fs::path> folders;
    // Files lying directly in the root belong to no folder and are not read.
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        const std::string name = folder.filename().string();
        const auto own = table.floorOf.find(name);
        if (own == table.floorOf.end()) {
            breaches.push_back({name, 0, "the folder has no floor"});
            continue;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                std::string target;
                std::string shown;
                if (!IncludedFolder(text, target, shown)) continue;
                const auto other = table.floorOf.find(target);
                // A folder's own headers must be skipped here, since its floor equals itself and
                // would count as a breach below.
                if (other == table.floorOf.end() || target == name) continue;
                if (other->second >= own->second)
                    breaches.push_back({fs::relative(file, root).generic_string(), number, shown});
            }
        }
    }
    return breaches;
}

}  // namespace tw::test
