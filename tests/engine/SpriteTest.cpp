#include <gtest/gtest.h>

#include <memory>

#include "InterfaceWorld.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

namespace tw::test {
namespace {

class SpriteDrawnLater : public InterfaceWorld {
protected:
    /// A 40 x 20 sprite drawn later, counting its fetches in `fetches`.
    static std::shared_ptr<const Sprite> CountedLater(int& fetches) {
        return Sprite::CreateLater(
            40, 20,
            [&fetches] {
                ++fetches;
                return std::make_shared<const Bitmap>(Bitmap::Make(40, 20, "late"));
            },
            "Late");
    }
};

// A screen is laid out while its pictures are still being drawn: the size must be known at once, and
// the pixels fetched once, only when the picture is first shown.
TEST_F(SpriteDrawnLater, KnowsItsSizeAtOnceAndFetchesItsPixelsOnceWhenFirstShown) {
    int fetches = 0;
    const auto sprite = CountedLater(fetches);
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

// A picture nobody can see (moved off the screen, scrolled out of its list's mask) is not fetched, so
// that what lets go of unseen pictures can free it; it comes back as soon as it shows again.
TEST_F(SpriteDrawnLater, APictureOutOfSightIsNotFetched) {
    int fetches = 0;
    const auto sprite = CountedLater(fetches);
    GameObject& canvas = MakeCanvas();
    GameObject& list = MakeImage(canvas, "List", {0, 0}, {200, 200}).gameObject();
    list.AddComponent<Mask>();
    Image& shown = MakeImage(list, "Shown", {0, 0}, {80, 40});
    shown.sprite = sprite;
    RecordingContext context;
    context.Draw();
    ASSERT_EQ(fetches, 1);

    struct Place {
        const char* where;
        Vector2 position;
        bool seen;
    };
    const Place places[] = {
        {"outside its mask", {0, 400}, false},
        {"off the screen", {6000, 0}, false},
        {"half inside its mask", {130, 0}, true},
    };
    for (const Place& place : places) {
        sprite->Release();
        sprite->shown = false;
        shown.rectTransform().SetAnchoredPosition(place.position);
        const int before = fetches;
        context.Draw();
        EXPECT_EQ(fetches - before, place.seen ? 1 : 0) << place.where;
        EXPECT_EQ(sprite->shown, place.seen) << place.where;
    }
}

}  // namespace
}  // namespace tw::test
