#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class PageManager;
class Text;

/// The album's footer, the same on every page: the page shown and how many stickers are found. It
/// follows the page turns, the unlocks since the last visit and a change of language.
class AlbumPageCounter : public Component {
public:
    Ref<PageManager> pages;
    Ref<Text> label;
    std::string key = "albumPageCounter";
    /// Used while the language files do not answer.
    std::string pattern = "Page {page} / {pages}\n{found} / {total} found";

    void LateUpdate() override;

    /// `pattern` with "{page}", "{pages}", "{found}" and "{total}" filled in.
    static std::string Fill(std::string pattern, int page, int pageCount, int found, int total);

private:
    std::string m_shown;
};

}  // namespace tw
