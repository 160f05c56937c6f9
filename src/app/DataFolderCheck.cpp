#include "app/DataFolderCheck.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Platform.h"
#include "words/SystemText.h"
#include "words/TextFill.h"

namespace tw {
namespace {

/// `text` broken into lines of at most `columns` characters between words: SDL's own message box
/// shows each line as it is, however wide.
std::string Wrapped(const std::string& text, std::size_t columns) {
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return out + line;
}

}  // namespace

int RefuseUnmadeDataFolder(bool headless) {
    const std::string folder = Platform::DataFolder();  // made here when it is missing
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return 0;
    // Ask again for the reason the making failed (the first try only logged it).
    std::filesystem::create_directories(folder, ec);
    const std::string reason = ec ? ec.message() : std::string("it is not a folder");
    const std::string text =
        FillIn(SystemText("dataFolderNotice", "Tarnwhistle cannot make its data folder {folder} ({reason}), so nothing "
                                              "you play could be saved. Choose another folder with --data-dir or "
                                              "TARNWHISTLE_DATA_DIR."),
               {{"{folder}", folder}, {"{reason}", reason}});
    std::fprintf(stderr, "tarnwhistle: %s\n", text.c_str());
    // Callable before SDL_Init; with no display it fails, and stderr has said it.
    if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarnwhistle", Wrapped(text, 64).c_str(), nullptr);
    return 1;
}

}  // namespace tw
