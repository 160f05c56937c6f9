#include "structure/FloorCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace tw::test {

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
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string folder;
        bool any = false;
        while (words >> folder) {
            any = true;
            if (!table.floorOf.emplace(folder, floor).second)
                table.errors.push_back(folder + " is named twice");
        }
        if (any) ++floor;
    }
    return table;
}

std::vector<FloorBreach> CheckFloors(const std::filesystem::path& root, const FloorTable& table) {
    namespace fs = std::filesystem;
    // An include line, quoted or angled, whose header path starts with a folder name.
    static const std::regex include(R"(^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/[^">]*[">])");
    std::vector<FloorBreach> breaches;
    std::vector<fs::path> folders;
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
                std::smatch match;
                if (!std::regex_search(text, match, include)) continue;
                const std::string target = match[1].str();
                const auto other = table.floorOf.find(target);
                if (other == table.floorOf.end() || target == name) continue;
                if (other->second >= own->second)
                    breaches.push_back({fs::relative(file, root).generic_string(), number, match[0].str()});
            }
        }
    }
    return breaches;
}

}  // namespace tw::test
