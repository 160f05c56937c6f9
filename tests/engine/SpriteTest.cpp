#include <gtest/gtest.h>

#include <memory>

#include "InterfaceWorld.h"
#include "engine/Image.h"
#include "engine/Sprite.h"

namespace tw::test {
namespace {

class SpriteDrawnLater : public InterfaceWorld {};

// A screen is laid out while its pictures are still being drawn: the size must be known at once, and
// the pixels fetched once, only when the picture is first shown.
TEST_F(SpriteDrawnLater, KnowsItsSizeAtOnceAndFetchesItsPixelsOnceWhenFirstShown) {
    int fetches = 0;
    const auto sprite = Sprite::CreateLater(
        40, 20,
        [&] {
            ++fetches;
            return std::make_shared<const Bitmap>(Bitmap::Make(40, 20, "late"));
        },
        "Late");
    EXPECT_EQ(sprite->region().w, 40.0f);
    EXPECT_EQ(sprite->region().h, 20.0f);

    GameObject& canvas = MakeCanvas();
    Image& shown = MakeImage(canvas, "Shown", {0, 0}, {80, 40});
    shown.sprite = sprite;
    shown.preserveAspect = true;
    shown.gameObject().SetActive(false);
    RecordingContext context;
    EXPECT_TRUE(context.Draw().empty());
    EXPECT_EQ(fetches, 0) << "a hidden picture was fetched";

    shown.gameObject().SetActive(true);
    for (int frame = 0; frame < 3; ++frame) {
        const auto calls = context.Draw();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].bitmapId, sprite->bitmap->id);
    }
    EXPECT_EQ(fetches, 1);
}

}  // namespace
}  // namespace tw::test
