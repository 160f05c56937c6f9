/*
 * Finds, opens and caches the SDL_ttf fonts for the two faces. Get() starts SDL_ttf on first need,
 * looks for the file through Path() and keeps each opened font under a key made of face and size.
 * Failures are remembered per face until CloseAll(), which also runs when the search folder
 * changes. The cache owns the fonts, so pointers from Get() are invalid after CloseAll().
 */
#include "engine/Font.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"

namespace tw {
namespace {

constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

struct FontState {
    std::string searchFolder;
    std::unordered_map<int, TTF_Font*> fonts;
    /// A missing face is reported once, and its file is not looked for again every frame.
    bool missing[2] = {false, false};

    ~FontState() { Font::CloseAll(); }
};

FontState& State() {
    static FontState state;
    return state;
}

const char* FileName(FontFace face) { return face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

std::vector<std::string> Folders() {
    const FontState& state = State();
    // A folder that was set replaces the usual places instead of being searched before them.
    if (!state.searchFolder.empty()) return {state.searchFolder};
    return {kSystemFolder, "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
}

// Each face gets its own range of 513 keys, so sizes never collide: Regular at 20 is 20, Bold at
// 20 is 533. This holds only for sizes already clamped to kMaxSize.
int Key(FontFace face, int size) { return static_cast<int>(face) * (Font::kMaxSize + 1) + size; }

}  // namespace

std::string Font::Path(FontFace face) {
    std::error_code error;
    for (const std::string& folder : Folders()) {
        std::filesystem::path path = std::filesystem::path(folder) / FileName(face);
        // The error_code overload keeps an unreadable folder from throwing; it counts as not found
        // and the next one is tried.
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return {};
}

std::string Font::MissingMessage(FontFace face) {
    std::string places;
    for (const std::string& folder : Folders()) places += (places.empty() ? "" : ", ") + folder;
    return std::string("cannot find the font ") + FileName(face) + " (looked in " + places +
           "); install the Debian package fonts-dejavu-core";
}

TTF_Font* Font::Get(FontFace face, int size) {
    FontState& state = State();
    const int faceIndex = face == FontFace::Bold ? 1 : 0;
    if (state.missing[faceIndex]) return nullptr;
    // Clamped before the key is made, so 600 and 512 share one cached font.
    size = size < kMinSize ? kMinSize : (size > kMaxSize ? kMaxSize : size);
    auto found = state.fonts.find(Key(face, size));
    if (found != state.fonts.end()) return found->second;

    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        // Without SDL_ttf neither face can work, so both are marked and the error is logged once.
        state.missing[0] = state.missing[1] = true;
        return nullptr;
    }
    const std::string path = Path(face);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!font) {
        state.missing[faceIndex] = true;
        Log::Error(path.empty() ? MissingMessage(face)
                                : "cannot open the font " + path + ": " + TTF_GetError() +
                                      " (reinstall the Debian package fonts-dejavu-core)");
        return nullptr;
    }
    state.fonts.emplace(Key(face, size), font);
    return font;
}

bool Font::Available(FontFace face) { return !Path(face).empty(); }

void Font::SetSearchFolder(std::string folder) {
    // Closing first also clears the missing marks, so a face that failed before is looked for in
    // the new folder.
    CloseAll();
    State().searchFolder = std::move(folder);
}

void Font::CloseAll() {
    FontState& state = State();
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit().
    for (auto& [key, font] : state.fonts) TTF_CloseFont(font);
    state.fonts.clear();
    state.missing[0] = state.missing[1] = false;
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace tw
