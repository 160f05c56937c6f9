#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection/AlbumManager.h"
#include "collection/PageManager.h"
#include "collection/PageSwiper.h"
#include "collection/StickerButton.h"
#include "engine/GameObject.h"
#include "engine/Mask.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "scenes/MenuWorld.h"

namespace tw {
namespace {

/// The album as a player reaches it from the main menu, turned with a finger.
class AlbumPages : public test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        Prefs::SetInt("TutorialLaunched", 1);  // played before: the menu's album button is open
    }

    void OpenAlbum(test::PhoneShape shape, bool draw) {
        Launch(shape, true, draw);
        Click(Menu().album);
        ASSERT_TRUE(StepUntil([] { return InScene("Album"); })) << "the menu's album button never opened the album";
        StepSeconds(1.0f);
        ASSERT_TRUE(PageManager::instance);
        ASSERT_TRUE(AlbumManager::instance);
        ASSERT_GE(Pages().pageCount(), 3);
    }

    PageManager& Pages() { return *PageManager::instance; }
    Vector2 At(float x, float y) const {
        return {x * static_cast<float>(Screen::width()), y * static_cast<float>(Screen::height())};
    }

    /// Drags a finger across the album and waits for the page to settle.
    void Drag(float fromX, float toX) {
        Swipe(At(fromX, 0.5f), At(toX, 0.5f), 8);
        StepSeconds(1.5f);
    }

    /// The page shown covers the whole screen and the arrows point only where pages lie.
    void ExpectSettledOn(int page) {
        EXPECT_EQ(Pages().currentPage, page);
        EXPECT_FALSE(Pages().turning);
        const std::vector<RectF> clip =
            Pages().PageAt(page)->GetComponent<Mask>()->clipRects();
        ASSERT_EQ(clip.size(), 1u) << "the resting page leaves part of the screen uncovered: the scene's xOffset is "
                                   << Pages().xOffset << " here, it needs 1 + the edge's lean (PageManager.h)";
        EXPECT_EQ(clip[0], (RectF{0.0f, 0.0f, static_cast<float>(Screen::width()),
                                  static_cast<float>(Screen::height())}));
        AlbumManager& album = *AlbumManager::instance;
        EXPECT_EQ(album.leftArrow->GetChild(0).activeSelf(), page > 0);
        EXPECT_EQ(album.rightArrow->GetChild(0).activeSelf(), page + 1 < Pages().pageCount());
    }

    /// Steps undrawn (software drawing is slow at phone sizes), then draws one frame.
    void StepUndrawn(int frames) {
        engine().SetRenderer({});
        Step(frames);
        renderer->Install(engine());
        Step();
    }

    void Save(const std::string& file) {
        auto folder = std::filesystem::current_path() / "test-output" / "PageTurningSceneTest";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->SavePng((folder / file).string()));
    }
};

TEST_F(AlbumPages, AnOpenStickerHoldsThePageUntilATapClosesIt) {
    OpenAlbum({1080, 1920}, false);
    AlbumManager& album = *AlbumManager::instance;
    GameObject& sticker = *album.stickerList.front()->gameObject().parent()->FindChild("Sticker");
    const RectF r = RectTransform::Of(sticker).screenRect();
    Tap({r.center().x, static_cast<float>(Screen::height()) - r.center().y});
    StepSeconds(album.popUpDuration + 0.3f);
    ASSERT_TRUE(album.stickerIsPopped);
    Drag(0.8f, 0.3f);
    EXPECT_EQ(Pages().currentPage, 0);
    EXPECT_TRUE(album.stickerIsPopped);
    Tap(At(0.5f, 0.5f));
    StepSeconds(album.popUpDuration + 0.3f);
    EXPECT_FALSE(album.IsPoppingOrPopped());
    Drag(0.8f, 0.3f);
    ExpectSettledOn(1);
}

class AlbumPageTurning : public AlbumPages, public ::testing::WithParamInterface<test::PhoneShape> {};

TEST_P(AlbumPageTurning, FingerTurnsThePagesBothWaysAndAHalfTurnShowsBoth) {
    OpenAlbum(GetParam(), true);
    engine().SetRenderer({});
    ExpectSettledOn(0);
    Drag(0.2f, 0.8f);  // nothing before the first page
    ExpectSettledOn(0);
    Drag(0.8f, 0.3f);
    ExpectSettledOn(1);
    Drag(0.8f, 0.2f);
    ExpectSettledOn(2);
    Drag(0.2f, 0.8f);
    ExpectSettledOn(1);

    // Held halfway: the page left shows on the left of the slanted edge, the next one on its right.
    TouchDown(At(0.85f, 0.5f));
    Step();
    TouchMove(At(0.5f, 0.5f));
    StepUndrawn(40);
    PageSwiper& left = *Pages().PageAt(1);
    PageSwiper& reached = *Pages().PageAt(2);
    EXPECT_TRUE(left.gameObject().activeInHierarchy());
    EXPECT_TRUE(reached.gameObject().activeInHierarchy());
    EXPECT_GT(reached.turnProgress, 0.2f);
    EXPECT_LT(reached.turnProgress, 0.8f);
    Save("half_turned_" + test::Describe(GetParam()) + ".png");
    engine().SetRenderer({});
    TouchUp(At(0.5f, 0.5f));
    StepSeconds(1.5f);
    ExpectSettledOn(2);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, AlbumPageTurning,
                         ::testing::Values(test::PhoneShape{1080, 1920}, test::PhoneShape{1536, 2048}),
                         [](const auto& info) { return test::Describe(info.param); });

}  // namespace
}  // namespace tw
