/*
 * Runs the floor check on the project's own sources, where it must find nothing, and on small
 * trees in a temporary folder, where the breaches are known line by line. The small trees prove
 * that the check can report something, which gives the empty result for the real sources its
 * meaning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "structure/FloorCheck.h"
#include "support/TempDataDir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

std::string Listed(const std::vector<FloorBreach>& breaches) {
    std::string out;
    for (const FloorBreach& b : breaches) out += b.file + ":" + std::to_string(b.line) + ": " + b.text + "\n";
    return out;
}

// The game's own tree, against the table its libraries are linked by.
TEST(Floors, NoFileOfTheGameIncludesAFloorAboveOrBesideIts) {
    const fs::path project = TW_PROJECT_ROOT;
    const FloorTable table = ReadFloorTable(project / "cmake" / "floors.txt");
    // The message is only evaluated when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_GE(table.floorOf.size(), 12u) << "the table was not read";
    const std::vector<FloorBreach> breaches = CheckFloors(project / "src", table);
    EXPECT_TRUE(breaches.empty()) << Listed(breaches);
}

class FloorCheckOnATinyTree : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        const fs::path path = fs::path(dir.path()) / name;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a check reads it.
        std::ofstream(path) << text;
    }
    TempDataDir dir{"tarnwhistle-floors"};
};

TEST_F(FloorCheckOnATinyTree, FindsEveryIncludeUpOrSidewaysAndEveryFolderWithoutAFloor) {
    // Gives low floor 0, mid and side floor 1 and high floor 2; the comment and the blank line use
    // up none.
    Write("floors.txt", "# lowest first\nlow\n\nmid side\nhigh\n");
    Write("src/low/A.h", "#pragma once\n#include <vector>\n#include \"low/B.h\"\n");
    Write("src/low/Up.cpp", "#include \"low/A.h\"\n\n#include \"high/H.h\"\n");
    // A nested file belongs to the top folder, low, and the spaces around the # do not hide the
    // include.
    Write("src/low/deep/Nested.h", "  #  include <mid/M.h>\n");
    // The third header's folder is not in the table, so only the sideways include is reported.
    Write("src/mid/M.cpp", "#include \"low/A.h\"\n#include \"side/S.h\"\n#include \"nlohmann/json.hpp\"\n");
    Write("src/side/S.h", "// #include \"high/H.h\" was here once\n#include \"low/A.h\"\n");
    Write("src/high/H.cpp",
          "#include \"high/H.h\"\n#include \"mid/M.h\"\n#include \"side/S.h\"\n#include \"low/A.h\"\n");
    // A folder without a floor gives one breach for itself, and its files are not read.
    Write("src/stray/X.h", "#include \"low/A.h\"\n");

    const FloorTable table = ReadFloorTable(fs::path(dir.path()) / "floors.txt");
    ASSERT_TRUE(table.errors.empty());
    EXPECT_EQ(table.floorOf.at("side"), table.floorOf.at("mid"));

    // The order matters in this comparison: folders are sorted by name, and Up.cpp precedes deep
    // because capitals sort first.
    const std::vector<FloorBreach> expected = {
        {"low/Up.cpp", 3, "#include \"high/H.h\""},
        {"low/deep/Nested.h", 1, "  #  include <mid/M.h>"},
        {"mid/M.cpp", 2, "#include \"side/S.h\""},
        {"stray", 0, "the folder has no floor"},
    };
    EXPECT_EQ(CheckFloors(fs::path(dir.path()) / "src", table), expected)
        << Listed(CheckFloors(fs::path(dir.path()) / "src", table));
}

TEST_F(FloorCheckOnATinyTree, AFolderNamedTwiceSpoilsTheTable) {
    Write("floors.txt", "low\nmid low\n");
    EXPECT_EQ(ReadFloorTable(fs::path(dir.path()) / "floors.txt").errors,
              std::vector<std::string>{"low is named twice"});
}

}  // namespace
}  // namespace tw::test
