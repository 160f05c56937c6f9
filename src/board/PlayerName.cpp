/*
 * Checks a player's display name and brings it to the one form that is kept. The bytes are decoded
 * to code points, normalized to NFC, trimmed, measured and only then checked character by
 * character, so length and content are judged on the text that is returned. The result holds
 * either a name or the message for its refusal.
 */
#include "board/PlayerName.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

namespace tw::board {
namespace {

constexpr int kMaxLength = 16;
constexpr size_t kMaxBytes = 256;  // looked at before anything is decoded

bool IsSpace(UChar32 c) { return u_charType(c) == U_SPACE_SEPARATOR; }

}  // namespace

NameCheck CheckPlayerName(std::string_view utf8) {
    if (utf8.size() > kMaxBytes) return {std::nullopt, "the name is longer than 16 characters"};
    // Decode strictly: a broken byte sequence is refused, not replaced.
    std::vector<UChar32> points;
    for (int32_t i = 0, n = static_cast<int32_t>(utf8.size()); i < n;) {
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data()), i, n, c);
        if (c < 0) return {std::nullopt, "the name is not valid UTF-8 text"};
        points.push_back(c);
    }
    icu::UnicodeString text;
    for (UChar32 c : points) text.append(c);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return {std::nullopt, "the board cannot check names right now"};
    // NFC joins e and U+0301 into U+00E9, so the pair counts as one character below.
    icu::UnicodeString normal = nfc->normalize(text, status);
    if (U_FAILURE(status)) return {std::nullopt, "the name is not valid text"};

    points.clear();
    // UnicodeString is UTF-16: moveIndex32 steps over a surrogate pair as a whole, so a character
    // beyond U+FFFF counts once.
    for (int32_t i = 0; i < normal.length(); i = normal.moveIndex32(i, 1)) points.push_back(normal.char32At(i));
    size_t first = 0, last = points.size();
    while (first < last && u_isUWhiteSpace(points[first])) ++first;
    while (last > first && u_isUWhiteSpace(points[last - 1])) --last;
    if (first == last) return {std::nullopt, "the name is empty"};
    if (last - first > kMaxLength) return {std::nullopt, "the name is longer than 16 characters"};

    std::string kept;
    for (size_t i = first; i < last; ++i) {
        UChar32 c = points[i];
        bool letter = u_isalpha(c) != 0;
        // A combining mark belongs to the letter before it (Devanagari vowel signs, accents left unjoined).
        bool mark = (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0 && i > first && !IsSpace(points[i - 1]);
        bool digit = u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
        // IsSpace is narrower than the trimming test above: a tab at either end is trimmed away,
        // but inside the name it is refused.
        if (!letter && !mark && !digit && !IsSpace(c))
            return {std::nullopt, "a name holds only letters, digits and spaces"};
        icu::UnicodeString(c).toUTF8String(kept);
    }
    return {std::move(kept), ""};
}

}  // namespace tw::board
