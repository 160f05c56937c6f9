#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tw::test {

/// The floors of a source tree, read from a table of one floor a line, lowest first ("#" starts a
/// comment line; folders on one line share a floor).
struct FloorTable {
    std::map<std::string, int> floorOf;
    /// Problems of the table itself (a folder named twice).
    std::vector<std::string> errors;
};
FloorTable ReadFloorTable(const std::filesystem::path& file);

/// One include that runs against the floors, or a folder the table does not place.
struct FloorBreach {
    std::string file;  // relative to the source root
    int line = 0;      // 0 for a folder without a floor
    std::string text;

    bool operator==(const FloorBreach&) const = default;
};

/// Every include in the files under `root`/<folder>/ (at any depth) whose header lies in a folder of
/// the same floor or a higher one, and every folder of `root` that has no floor. Includes of headers
/// outside the table's folders (the standard library, outside libraries) are not looked at.
std::vector<FloorBreach> CheckFloors(const std::filesystem::path& root, const FloorTable& table);

}  // namespace tw::test
