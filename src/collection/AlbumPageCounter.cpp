/*
 * Composes the footer line from the localized or default pattern, the page shown and the roster's
 * counts, and writes it to the label when it differs from the line last written.
 */
#include "collection/AlbumPageCounter.h"

#include <optional>
#include <utility>

#include "collection/PageManager.h"
#include "engine/Text.h"
#include "progression/Characters.h"
#include "words/LocalizationManager.h"
#include "words/TextFill.h"

namespace tw {

// Replaces the named marks, so a translation may order them freely: page 2 of 5 with 7 of 30 gives
// "Page 2 / 5" above "7 / 30 found" in the default pattern.
std::string AlbumPageCounter::Fill(std::string pattern, int page, int pageCount, int found, int total) {
    return FillIn(std::move(pattern), {{"{pages}", std::to_string(pageCount)},
                                       {"{page}", std::to_string(page)},
                                       {"{found}", std::to_string(found)},
                                       {"{total}", std::to_string(total)}});
}

void AlbumPageCounter::LateUpdate() {
    if (!label || !pages) return;
    std::string text = pattern;
    if (LocalizationManager::instance)
        if (std::optional<std::string> localized = LocalizationManager::instance->getText(key)) text = *localized;
    // Without a roster both counts are 0 and the footer still appears.
    const Characters* roster = Characters::instance.get();
    const int found = roster ? static_cast<int>(roster->UnlockedCharacters.size()) : 0;
    const int total = roster ? static_cast<int>(roster->CharactersInOrder.size()) : 0;
    // Read each frame and written only on a change: a turn, an unlock, a language.
    text = Fill(text, pages->GetCurrentPage() + 1, pages->pageCount(), found, total);
    if (text == m_shown) return;
    m_shown = text;
    label->text = text;
}

}  // namespace tw
