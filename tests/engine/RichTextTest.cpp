/*
 * Checks that stripping removes real tags but keeps angle brackets that form none, such as "1 < 2
 * and 3 > 2", "<>" or an unclosed "<b". A separate test checks that PlainTextOf passes over a
 * RichText.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/RichText.h"

namespace tw {
namespace {

struct TagCase {
    const char* marked;
    const char* shown;
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, AreLeftOutOfWhatIsShown) {
    EXPECT_EQ(RichText::StripTags(GetParam().marked), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(RichText, RichTextTags,
                         ::testing::Values(TagCase{"plain", "plain"}, TagCase{"<b>Best</b> 12", "Best 12"},
                                           TagCase{"<color=#FF0000>red</color>!", "red!"},
                                           TagCase{"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
                                           TagCase{"<>", "<>"}, TagCase{"open <b", "open <b"}));

TEST(RichText, IsNotTakenForThePlainText) {
    auto object = GameObject::New("Label");
    object->AddComponent<RichText>();
    // RichText alone must give null; the Text added next to it is then the one found, although it
    // came second.
    EXPECT_EQ(PlainTextOf(*object), nullptr);
    Text& plain = object->AddComponent<Text>();
    EXPECT_EQ(PlainTextOf(*object), &plain);
}

}  // namespace
}  // namespace tw
