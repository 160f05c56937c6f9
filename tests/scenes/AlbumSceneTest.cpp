/*
 * Plays the sticker album through the running game: a test launches the world, taps and presses
 * keys as a player would, steps frames until a state is reached, then reads the album's own
 * objects. The album is kept between visits, so several tests hold a reference across a trip to
 * the menu to see whether the same objects come back. Helpers find it through its singletons, so a
 * launch has to come before them, and a turn or pop-up has to come to rest before its result is
 * read. The resize tests record an album launched at one shape and compare it, number by number,
 * with one resized into that shape.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "collection/AlbumManager.h"
#include "collection/AlbumScene.h"
#include "collection/AlbumTouchInput.h"
#include "collection/FollowButton.h"
#include "collection/PageManager.h"
#include "collection/PageSwiper.h"
#include "collection/RateButton.h"
#include "collection/SelectButton.h"
#include "collection/StickerButton.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/SceneLoader.h"
#include "frontend/SceneTransition.h"
#include "progression/Characters.h"
#include "scenes/MenuWorld.h"
#include "support/ScopedLinks.h"
#include "words/Language.h"
#include "words/LocalizationManager.h"
#include "words/LocalizedText.h"

namespace tw {
namespace {

class AlbumSceneTest : public test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // A player who has played before: the menu's album button is open to them.
        Prefs::SetInt("TutorialLaunched", 1);
    }

    static bool InAlbum() { return InScene("Album"); }

    /// The footer every page shows: its page and the found count.
    std::string Counter() { return Get("PageCounter").FindChild("Text")->GetComponent<Text>()->text; }
    // Built from the live roster at each call, so it follows unlocks made during a test: with 3 of
    // 60 characters unlocked it gives "3 / 60 found".
    static std::string Found() {
        const Characters& roster = *Characters::instance;
        return std::to_string(roster.UnlockedCharacters.size()) + " / " +
               std::to_string(roster.CharactersInOrder.size()) + " found";
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // returns a reference. A launch must therefore have come first.
    AlbumManager& Album() {
        EXPECT_TRUE(AlbumManager::instance);
        return *AlbumManager::instance;
    }

    /// From the settled menu into the album, by its button, and past the album's curtain.
    void OpenAlbumFromMenu() {
        Click(Menu().album);
        // An ASSERT inside a helper leaves only the helper: the failure is recorded, and the
        // calling test goes on with its next line.
        ASSERT_TRUE(StepUntil(InAlbum)) << "the menu's album button never opened the album";
        StepSeconds(1.0f);
    }

    GameObject& Slot(const std::string& codeName) {
        // Searched by code name, so it finds the slot whatever the page size. The button sits on
        // the sticker's picture, and the picture's parent is the slot.
        for (const Ref<StickerButton>& button : Album().stickerList)
            if (button->skin_.codeName == codeName) return *button->gameObject().parent();
        // A reference must be returned even when nothing matches, so the failure is recorded here
        // and the first slot stands in for the rest of the test.
        ADD_FAILURE() << "no slot for " << codeName;
        return *Album().stickerList.front()->gameObject().parent();
    }

    /// A finger tap on the middle of an object of the album as it is on the screen.
    void TapOn(GameObject& object) {
        // screenRect counts y down from the top while Tap counts it up from the bottom, so y is
        // turned over: a centre at 300 on a screen 1920 high is tapped at 1620.
        const Vector2 c = RectTransform::Of(object).screenRect().center();
        Tap({c.x, Screen::height() - c.y});
    }

    /// Steps undrawn (software drawing is slow at phone sizes), then draws one frame.
    void StepUndrawn(int frames) {
        // The last step runs with the renderer back in place, so a picture saved afterwards shows
        // the state just reached. Asking for 60 frames therefore steps 61.
        if (renderer) engine().SetRenderer({});
        Step(frames);
        if (renderer) renderer->Install(engine());
        Step();
    }

    void Save(const std::string& file) {
        // A test that runs without a renderer has no picture to write, so the call does nothing
        // then.
        if (!renderer) return;
        auto folder = std::filesystem::current_path() / "test-output" / "AlbumSceneTest";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->SavePng((folder / file).string()));
    }
};

TEST_F(AlbumSceneTest, TheAlbumIsPreloadedAtStartUpAndKeptSwitchedOff) {
    Launch();
    ASSERT_TRUE(AlbumScene::instance);
    GameObject& kept = AlbumScene::instance->gameObject();
    EXPECT_FALSE(kept.activeSelf()) << "the album waits out of sight while the menu shows";
    // Compares addresses: the loader must hold this very object, not another one with the same
    // content.
    EXPECT_EQ(SceneLoader::instance->AlbumScene.get(), &kept);
    ASSERT_TRUE(SceneLoader::instance->albumSceneTransition);
    EXPECT_EQ(SceneLoader::instance->albumSceneTransition->gameObject().name(), "AlbumSceneTransition");
}

TEST_F(AlbumSceneTest, VisitsShowTheKeptAlbumAndRevealNewStickersWithoutARebuild) {
    Launch();
    // Kept as a bare address to compare after each visit: the root shown must be this one, not one
    // loaded anew.
    GameObject* kept = &AlbumScene::instance->gameObject();
    OpenAlbumFromMenu();
    EXPECT_EQ(&AlbumScene::instance->gameObject(), kept);
    EXPECT_TRUE(kept->activeInHierarchy());
    AlbumManager& album = Album();
    ASSERT_GT(album.pagesNumber, 0);
    // A Ref turns false once its object is destroyed, so testing it after the second visit tells
    // whether the pages were built again.
    const Ref<GameObject> firstPage = album.pagesList.front();
    const int pages = album.pagesNumber;
    const auto& roster = *Characters::instance;
    EXPECT_EQ(album.stickerList.size(), roster.CharactersInOrder.size());
    // Adding 5 before dividing by 6 rounds up, so a partly filled last page still counts: 12
    // stickers make 2 pages, 13 make 3.
    EXPECT_EQ(pages, (static_cast<int>(roster.CharactersInOrder.size()) + 5) / 6) << "six slots on 9:16";
    EXPECT_TRUE(album.titleTexts.front()->GetComponent<Text>()->text.size() > 0) << "the first page's title shows";

    // Back: to the menu, the album kept switched off.
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(StepUntil(InMenu));
    EXPECT_FALSE(kept->activeSelf());
    Settle();

    // A sticker won meanwhile (as from a pack) shows on the next visit.
    const std::string won = roster.LockedCharacters.front();
    // Unlocked on the roster itself while the album is switched off, so the sticker can only
    // appear through what the next visit refreshes. The name is held as a copy and stays valid
    // whatever the unlock does to the locked list.
    Characters::instance->UnlockCharacter(won);
    OpenAlbumFromMenu();
    EXPECT_EQ(&AlbumScene::instance->gameObject(), kept);
    EXPECT_TRUE(firstPage) << "the same pages";
    EXPECT_EQ(Album().pagesNumber, pages);
    EXPECT_TRUE(Slot(won).FindChild("Sticker")->activeSelf());
    EXPECT_NE(Counter().find(Found()), std::string::npos) << "the count follows the win: " << Counter();
    // Counting by name finds what the address check above cannot: the instance could still be the
    // kept root while a second one stood beside it.
    int roots = 0;
    detail::VisitActiveObjects([&](GameObject& o) {
        if (o.name() == "AlbumScene") ++roots;
        return false;
    });
    EXPECT_EQ(roots, 1) << "the second load's root went away";
}

TEST_F(AlbumSceneTest, PageTitlesFollowALanguageChangedSinceTheLastVisit) {
    Launch();
    OpenAlbumFromMenu();
    // Held across the visits on purpose: the same title object has to change its text, since the
    // pages are not rebuilt for a new language.
    const Ref<LocalizedText> title = Album().titleTexts.front();
    ASSERT_TRUE(title);
    const std::string english = title->GetComponent<Text>()->text;
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(StepUntil(InMenu));
    Settle();

    LocalizationManager& languages = *LocalizationManager::instance;
    languages.setLanguage(languageToInt(language::german));
    // Asked for by the title's own key, so no translation is written into the test. A missing
    // entry becomes an empty string, which the next assertion turns into a failure.
    const std::string german = languages.getText(title->identificador).value_or("");
    ASSERT_FALSE(german.empty());
    // If both languages had the same wording, a title that never changed would pass the last
    // check.
    ASSERT_NE(german, english);
    OpenAlbumFromMenu();
    EXPECT_EQ(title->GetComponent<Text>()->text, german);
}

// Every page carries the title of its collection, in every language, and the four collections are named.
TEST_F(AlbumSceneTest, EveryPageIsTitledWithItsCollectionInEveryLanguage) {
    Launch();
    OpenAlbumFromMenu();
    ASSERT_EQ(Album().titleTexts.size(), static_cast<std::size_t>(Album().pagesNumber));
    LocalizationManager& languages = *LocalizationManager::instance;
    for (int index = 0; index < kLanguageCount; ++index) {
        languages.setLanguage(index);
        // Called by hand because the album stays open through the whole loop, while the test above
        // relies on a new visit to refresh the titles.
        Album().setTitleText();
        // The set folds repeats, so pages that share a collection count once. Two collections
        // given the same wording in one language would leave three names and fail.
        std::set<std::string> names;
        for (std::size_t page = 0; page < Album().titleTexts.size(); ++page) {
            const std::string& text = Album().titleTexts[page]->GetComponent<Text>()->text;
            EXPECT_FALSE(text.empty()) << "page " << page + 1 << " in language " << index;
            names.insert(text);
        }
        EXPECT_EQ(names.size(), 4u) << "language " << index;
    }
}

TEST_F(AlbumSceneTest, AStickerPlaysAMatchAndThePackShopOpensTheAlbum) {
    Launch();
    OpenAlbumFromMenu();
    TapOn(*Slot("Kuby_Kuby").FindChild("Sticker"));
    // The wait is taken from the album's own duration plus a margin, so retuning the animation
    // does not break the test.
    StepSeconds(Album().popUpDuration + 0.3f);
    ASSERT_TRUE(Album().stickerIsPopped);
    GameObject* select = Album().poppedUp->FindChild("SelectButton");
    ASSERT_NE(select, nullptr);
    TapOn(*select);
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
    EXPECT_EQ(Characters::instance->selectedCharacterName, "Kuby_Kuby");
    EXPECT_FALSE(AlbumScene::instance->gameObject().activeSelf());
    EXPECT_FALSE(AlbumManager::instance->poppedUp) << "the pop-up is cleared on the way out";

    // The loader is called directly to get from the match to the pack shop; the shop's own button
    // is what this half checks.
    SceneLoader::instance->LoadScene("Packs");
    ASSERT_TRUE(StepUntil([] { return InScene("Packs"); }));
    StepSeconds(1.0f);
    Tap(TouchPointOf("AlbumButton"));
    ASSERT_TRUE(StepUntil(InAlbum)) << "the pack shop's album button";
}

// The parameter tells whether the build has link addresses: true gives it all of them, false none.
class AlbumLinks : public AlbumSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AlbumLinks, TheRateAndFollowStickersAskOnlyInABuildWithTheirAddresses) {
    const bool links = GetParam();
    // Set before the launch, so the album is built under these links. It needs a name: an unnamed
    // temporary would be destroyed at the end of this line and take its links with it.
    test::ScopedLinks scoped(links ? test::ScopedLinks::All() : OutboundLinks{});
    Launch();
    OpenAlbumFromMenu();
    for (const char* codeName : {"Star_Stella", "Blue_Bird"}) {
        // Opened by a direct call rather than a tap, so it works whichever page the sticker is on.
        Slot(codeName).FindChild("Sticker")->GetComponent<StickerButton>()->PopUp();
        StepSeconds(Album().popUpDuration + 0.3f);
        ASSERT_TRUE(Album().stickerIsPopped) << codeName;
        GameObject* button = Album().poppedUp->FindChild("SelectButton");
        ASSERT_NE(button, nullptr);
        // Either component makes the button one that asks. The two checks below are exact
        // opposites, so a button carrying both an asking component and SelectButton, or neither,
        // fails in both builds.
        const bool asks = button->GetComponent<RateButton>() || button->GetComponent<FollowButton>();
        EXPECT_EQ(asks, links) << codeName;
        EXPECT_EQ(static_cast<bool>(button->GetComponent<SelectButton>()), !links) << codeName << " plays at once";
        // Closed and waited out, so the next sticker of the loop opens from an album at rest.
        PressKey(KeyCode::Escape);
        StepSeconds(Album().popUpDuration + 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, AlbumLinks, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAddresses" : "WithoutAddresses"; });

TEST_F(AlbumSceneTest, LeavingWithAPopUpOpenClearsItAndTheTitleComesBack) {
    Launch();
    OpenAlbumFromMenu();
    AlbumManager& album = Album();
    GameObject& picture = *Slot("Kuby_Kuby").FindChild("Sticker");
    TapOn(picture);
    StepSeconds(album.popUpDuration + 0.3f);
    ASSERT_TRUE(album.stickerIsPopped);
    ASSERT_FALSE(album.collectionNameIsOnScreen);
    PressKey(KeyCode::Escape);  // closes the pop-up only
    StepSeconds(album.popUpDuration + 0.3f);
    EXPECT_FALSE(album.IsPoppingOrPopped());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Album");

    TapOn(picture);
    StepSeconds(album.popUpDuration + 0.3f);
    ASSERT_TRUE(album.stickerIsPopped);
    // Leaves through the loader because the back key, as just shown, would only close the pop-up
    // and never leave with it open.
    SceneLoader::instance->LoadScene("MainMenu");
    ASSERT_TRUE(StepUntil(InMenu));
    // Read through references taken before leaving: the album is switched off in the menu, not
    // destroyed, so its state can still be checked from there.
    EXPECT_FALSE(album.stickerIsPopped);
    EXPECT_TRUE(album.collectionNameIsOnScreen);
    EXPECT_TRUE(picture.activeSelf());
}

TEST_F(AlbumSceneTest, TheArrowsLeafThroughEveryPageAndBack) {
    Launch();
    OpenAlbumFromMenu();
    AlbumManager& album = Album();
    // Child 0 is the part of the arrow that is switched on and off, so it serves both as the thing
    // to tap and as the sign that a page lies that way.
    GameObject& right = album.rightArrow->GetChild(0);
    GameObject& left = album.leftArrow->GetChild(0);
    EXPECT_FALSE(left.activeSelf()) << "no page before the first";
    // The manager counts pages from 0 and the footer from 1: with three pages, the first round
    // expects index 1 and the text "Page 2 / 3".
    for (int page = 1; page < album.pagesNumber; ++page) {
        ASSERT_TRUE(right.activeSelf()) << "page " << page;
        TapOn(right);
        // The index, the footer and the page left behind are read only after the turn is over,
        // since two pages may be in view while it runs.
        ASSERT_TRUE(StepUntil([&] { return !album.pageManager->IsTurning(); }, 300));
        EXPECT_EQ(album.pageManager->GetCurrentPage(), page);
        EXPECT_EQ(Counter(), "Page " + std::to_string(page + 1) + " / " + std::to_string(album.pagesNumber) +
                                 "\n" + Found());
        EXPECT_TRUE(album.pagesList[static_cast<std::size_t>(page)]->activeSelf());
        EXPECT_FALSE(album.pagesList[static_cast<std::size_t>(page) - 1]->activeSelf()) << "the page left is put away";
    }
    EXPECT_FALSE(right.activeSelf()) << "no page after the last";
    // The loop above ended on the last index, the count minus one, so the first page reached going
    // back is the count minus two: with 5 pages this expects 3, 2, 1, 0.
    for (int page = album.pagesNumber - 2; page >= 0; --page) {
        TapOn(left);
        ASSERT_TRUE(StepUntil([&] { return !album.pageManager->IsTurning(); }, 300));
        EXPECT_EQ(album.pageManager->GetCurrentPage(), page);
    }
    EXPECT_FALSE(left.activeSelf());
}

TEST_F(AlbumSceneTest, DragsTurnThePagesAndATapClosesThePopUp) {
    Launch();
    OpenAlbumFromMenu();
    AlbumManager& album = Album();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto settled = [&] { return !album.pageManager->IsTurning(); };
    // Given as shares of the screen so that it suits any size: at a width of 1080 the finger goes
    // from 918 to 162, at mid-height.
    Swipe({w * 0.85f, h * 0.5f}, {w * 0.15f, h * 0.5f}, 20);
    ASSERT_TRUE(StepUntil(settled, 300));
    EXPECT_EQ(album.pageManager->GetCurrentPage(), 1) << "a drag to the left brings the next page";
    EXPECT_TRUE(album.leftArrow->GetChild(0).activeSelf());
    Swipe({w * 0.15f, h * 0.5f}, {w * 0.85f, h * 0.5f}, 20);
    ASSERT_TRUE(StepUntil(settled, 300));
    EXPECT_EQ(album.pageManager->GetCurrentPage(), 0);

    TapOn(*Slot("Kuby_Kuby").FindChild("Sticker"));
    StepSeconds(album.popUpDuration + 0.3f);
    ASSERT_TRUE(album.stickerIsPopped);
    // The same drag turned a page earlier in this test, so staying on page 0 now comes from the
    // open sticker and not from too short a movement.
    Swipe({w * 0.85f, h * 0.5f}, {w * 0.15f, h * 0.5f}, 20);
    StepSeconds(0.5f);
    EXPECT_EQ(album.pageManager->GetCurrentPage(), 0) << "no turn under an open sticker";
    // Tap counts y from the bottom, so this lies a little under the middle of the screen.
    Tap({w * 0.5f, h * 0.45f});
    StepSeconds(album.popUpDuration + 0.3f);
    EXPECT_FALSE(album.IsPoppingOrPopped()) << "a tap on the darkened album closes the sticker";
}

// Runs once for each phone shape in the instantiation further down.
class AlbumScreens : public AlbumSceneTest, public ::testing::WithParamInterface<test::PhoneShape> {};

TEST_P(AlbumScreens, APageAndAnOpenPopUpFitTheScreen) {
    const test::PhoneShape shape = GetParam();
    Launch(shape, true, true);
    Click(Menu().album);
    ASSERT_TRUE(StepUntil(InAlbum));
    // OpenAlbumFromMenu is not used here because it would draw every frame of its one-second wait;
    // this passes the same time with a single drawn frame.
    StepUndrawn(60);
    AlbumManager& album = Album();
    // The expected count comes from the album's own rule for the shape. Child 1 of a page holds
    // its slots.
    const int perPage = AlbumManager::SlotsPerPage(shape.width, shape.height);
    EXPECT_EQ(album.pagesList.front()->GetChild(1).childCount(), perPage);
    // Every slot of the page lies on the screen, and so do the arrow and the home button.
    for (int i = 0; i < perPage; ++i) {
        const RectF r = RectTransform::Of(album.pagesList.front()->GetChild(1).GetChild(i)).screenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // The far edges are given one pixel of play for rounding.
        EXPECT_LE(r.x + r.w, static_cast<float>(shape.width) + 1);
        EXPECT_LE(r.y + r.h, static_cast<float>(shape.height) + 1);
    }
    Save("page_" + test::Describe(shape) + ".png");

    TapOn(*Slot("Kuby_Kuby").FindChild("Sticker"));
    // Seconds become frames at 60 a second: a duration of 0.5 with its half-second margin gives
    // 60, and StepUndrawn adds the drawn one.
    StepUndrawn(static_cast<int>((album.popUpDuration + 0.5f) * 60));
    ASSERT_TRUE(album.stickerIsPopped);
    const RectF big = RectTransform::Of(*album.sticker_).screenRect();
    EXPECT_GE(big.x, 0);
    EXPECT_LE(big.x + big.w, static_cast<float>(shape.width) + 1);
    const RectF button = RectTransform::Of(*album.poppedUp->FindChild("SelectButton")).screenRect();
    // y grows downwards in these boxes, so below means a larger y. With the button's own bottom
    // edge held inside the screen by the next check, the sticker's lower edge is held there too.
    EXPECT_GT(button.y, big.y + big.h) << "the play button sits below the sticker";
    EXPECT_LE(button.y + button.h, static_cast<float>(shape.height));
    Save("popup_" + test::Describe(shape) + ".png");
}

// A squarer window made tall while the album shows: the page's slots are laid out again in the new room.
TEST_F(AlbumSceneTest, AWindowGivenANewShapeKeepsThePagesSlotsOnTheScreen) {
    Launch({1536, 2048});
    Click(Menu().album);
    ASSERT_TRUE(StepUntil(InAlbum));
    StepSeconds(1.0f);
    // The window narrows while the album is open and nothing reopens it, so the layout has to
    // follow the new size by itself.
    engine().SetScreenSize(800, 1400);
    Step(3);
    // Fetched after the resize, because a new layout can replace the pages and leave earlier
    // references dead.
    GameObject& slots = Album().pagesList.front()->GetChild(1);
    // Without this, a page with no slots would skip the loop and pass.
    ASSERT_GT(slots.childCount(), 0);
    for (int i = 0; i < slots.childCount(); ++i) {
        const RectF r = RectTransform::Of(slots.GetChild(i)).screenRect();
        EXPECT_GE(r.x, -1) << "slot " << i;
        EXPECT_LE(r.x + r.w, 801.0f) << "slot " << i;
        EXPECT_LE(r.y + r.h, 1401.0f) << "slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, AlbumScreens,
                         ::testing::Values(test::PhoneShape{1080, 1920}, test::PhoneShape{1536, 2048}),
                         [](const auto& info) { return test::Describe(info.param); });

/// Where the album's pages rest and how the turn is tuned, for comparing a resized album with a launch.
struct AlbumLayout {
    int pages = 0;
    int perPage = 0;
    // Counted from 0, as the page manager does.
    int current = 0;
    /// The shown page's place before its mask slides, and whether the mask leaves it whole on screen.
    Vector3 shownPage;
    bool shownWhole = false;
    std::vector<RectF> slots;
    /// Where the overlay rests, and whether it is off the screen now.
    Vector3 overlay;
    bool overlayAway = false;
    float slide = 0.0f;
    float touchMargin = 0.0f;
};

// Expected places are measured, not written down: Launched records the pages of an album started
// at a shape, a test resizes another album into that shape, and ExpectSameLayout compares the two.
// The layout can be retuned without touching these tests.
class AlbumResize : public AlbumSceneTest {
protected:
    static constexpr test::PhoneShape kTall{1080, 1920};
    static constexpr test::PhoneShape kSquare{1536, 2048};

    // To be called at rest. In the middle of a turn the shown page is partly masked and the
    // overlay may be crossing the screen, so shownWhole and overlayAway would come out false.
    AlbumLayout Layout() {
        AlbumManager& album = Album();
        PageManager& pages = *album.pageManager;
        AlbumLayout layout;
        layout.pages = album.pagesNumber;
        layout.perPage = album.pagesList.front()->GetChild(1).childCount();
        layout.current = pages.GetCurrentPage();
        // at() throws on an index beyond the list, so a page number left over from a longer album
        // stops the test instead of reading past the end.
        GameObject& shown = *album.pagesList.at(static_cast<std::size_t>(layout.current));
        EXPECT_TRUE(shown.activeSelf()) << "the page in view is shown";
        const PageSwiper& swiper = *shown.GetComponent<PageSwiper>();
        layout.shownPage = swiper.initialPos;
        const auto& drawn = shown.GetComponent<Image>()->sprite;
        // A page turned to from the right rests with its mask, one turned to from the left with the other.
        layout.shownWhole = (swiper.turnProgress == 0.0f && drawn == swiper.mask) ||
                            (swiper.turnProgress == 1.0f && drawn == swiper.mask_inv);
        for (int i = 0; i < shown.GetChild(1).childCount(); ++i)
            layout.slots.push_back(RectTransform::Of(shown.GetChild(1).GetChild(i)).screenRect());
        layout.overlay = pages.initialOverlayPos;
        const RectF shade = RectTransform::Of(*pages.pageOverlay).screenRect();
        // Away means wholly past one side: on a screen 1080 wide, a left edge at 1080 counts and
        // one at 1079 does not; on the other side, the right edge must be at 0 or less.
        layout.overlayAway = shade.x + shade.w <= 0.0f || shade.x >= static_cast<float>(Screen::width());
        layout.slide = pages.xOffset;
        layout.touchMargin = pages.touchInput->offset;
        return layout;
    }

    static void ExpectSameLayout(const AlbumLayout& got, const AlbumLayout& launched, const char* when) {
        // Names the stage in every failure below, as one test compares layouts several times.
        SCOPED_TRACE(when);
        EXPECT_EQ(got.pages, launched.pages);
        EXPECT_EQ(got.perPage, launched.perPage);
        EXPECT_EQ(got.current, launched.current);
        EXPECT_NEAR(got.shownPage.x, launched.shownPage.x, 0.5f);
        EXPECT_NEAR(got.shownPage.y, launched.shownPage.y, 0.5f);
        // These two are required to be true rather than equal to the launch, so a launch that was
        // itself wrong could not excuse the resized album.
        EXPECT_TRUE(got.shownWhole);
        EXPECT_TRUE(got.overlayAway);
        // The loop indexes both lists together, so it must not start unless they have the same
        // length.
        ASSERT_EQ(got.slots.size(), launched.slots.size());
        for (std::size_t i = 0; i < got.slots.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            EXPECT_NEAR(got.slots[i].x, launched.slots[i].x, 0.5f);
            EXPECT_NEAR(got.slots[i].y, launched.slots[i].y, 0.5f);
            EXPECT_NEAR(got.slots[i].w, launched.slots[i].w, 0.5f);
            EXPECT_NEAR(got.slots[i].h, launched.slots[i].h, 0.5f);
        }
        EXPECT_NEAR(got.overlay.x, launched.overlay.x, 0.5f);
        EXPECT_NEAR(got.overlay.y, launched.overlay.y, 0.5f);
        // The last two values tune the turn and the touch rather than place anything, so they are
        // held much tighter than the half pixel allowed above.
        EXPECT_NEAR(got.slide, launched.slide, 1e-4f);
        EXPECT_NEAR(got.touchMargin, launched.touchMargin, 1e-4f);
    }

    // An open sticker counts as unsettled, so this serves to wait for a pop-up to close as well as
    // for a turn to end.
    bool Settled() { return !Album().pageManager->IsTurning() && !Album().IsPoppingOrPopped(); }

    void TurnRightByArrow() {
        TapOn(Album().rightArrow->GetChild(0));
        ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    }

    /// The first two pages of an album launched at `shape`; the launch is then put away.
    std::vector<AlbumLayout> Launched(test::PhoneShape shape) {
        Launch(shape);
        OpenAlbumFromMenu();
        // A layout holds plain numbers and no references, so it outlives the world that is torn
        // down below.
        std::vector<AlbumLayout> launched{Layout()};
        TurnRightByArrow();
        launched.push_back(Layout());
        // The fixture's hooks are run by hand to end this world and prepare a fresh one, which
        // lets the caller launch again in the same test. gtest still runs TearDown once more at
        // the end.
        TearDown();
        SetUp();
        return launched;
    }
};

TEST_F(AlbumResize, ATurnCutByAResizeEndsOnThePagesALaunchAtTheNewShapeBuilds) {
    // Recorded before the test's own launch, because Launched tears down the world it used.
    const std::vector<AlbumLayout> square = Launched(kSquare);
    ASSERT_EQ(square[0].perPage, 4) << "4:3 pages hold four slots";
    Launch(kTall);
    OpenAlbumFromMenu();
    const AlbumLayout tall = Layout();
    ASSERT_EQ(tall.perPage, 6);

    // Mid-turn from the first page (stickers 1-6) to the second (7-12).
    TapOn(Album().rightArrow->GetChild(0));
    // Three frames start the turn without finishing it. The assertion confirms that, or this would
    // test a resize at rest.
    Step(3);
    ASSERT_TRUE(Album().pageManager->IsTurning());
    engine().SetScreenSize(kSquare.width, kSquare.height);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    // Gives a layout held back by the turn time to be carried out; the flag then shows that none
    // is still waiting.
    Step(2);
    EXPECT_FALSE(Album().layoutPending);
    // Sticker 7 is on the second 4:3 page too, so the player keeps the page they turned to.
    ExpectSameLayout(Layout(), square[1], "the cut turn ended");
    // The new layout must replace the list of stickers, not add to it: leftovers would make it
    // longer than the roster.
    EXPECT_EQ(Album().stickerList.size(), Characters::instance->CharactersInOrder.size());
    // Sticker 7 has index 6, and 6 / 6 and 6 / 4 both give page index 1, which the footer shows as
    // page 2. Only the total changes with the shape.
    EXPECT_EQ(Counter(), "Page 2 / " + std::to_string(square[1].pages) + "\n" + Found());

    TapOn(Album().leftArrow->GetChild(0));
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    ExpectSameLayout(Layout(), square[0], "turned back");
    EXPECT_FALSE(Album().leftArrow->GetChild(0).activeSelf());

    // And back: the same album as the launch at the first shape, drags turning it as before.
    // Laid out by the first frame drawn after the resize.
    engine().SetScreenSize(kTall.width, kTall.height);
    Step();
    ExpectSameLayout(Layout(), tall, "resized back");
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Swipe({w * 0.85f, h * 0.5f}, {w * 0.15f, h * 0.5f}, 20);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    EXPECT_EQ(Album().pageManager->GetCurrentPage(), 1);
}

TEST_F(AlbumResize, AnOpenStickerAndAHiddenAlbumTakeTheNewShape) {
    const std::vector<AlbumLayout> square = Launched(kSquare);
    Launch(kTall);
    // The last sticker of the second tall page: on the third page at 4:3.
    const std::string twelfth = Characters::instance->CharactersInOrder.at(11);
    // Index 11 is on page 11 / 6 = 1 with six slots and on page 11 / 4 = 2 with four, so the album
    // has to change page to keep this sticker in view.
    Characters::instance->UnlockCharacter(twelfth);
    OpenAlbumFromMenu();
    const AlbumLayout tall = Layout();
    AlbumManager& album = Album();
    const Ref<GameObject> firstPage = album.pagesList.front();
    TurnRightByArrow();

    TapOn(*Slot(twelfth).FindChild("Sticker"));
    StepSeconds(album.popUpDuration + 0.3f);
    ASSERT_TRUE(album.stickerIsPopped);
    engine().SetScreenSize(kSquare.width, kSquare.height);
    // No wait for Settled here: the sticker stays open, so it would not come true.
    Step(2);
    EXPECT_FALSE(firstPage) << "laid out again under the open sticker";
    EXPECT_EQ(album.pageManager->GetCurrentPage(), 2) << "the page that holds the shown sticker";
    EXPECT_FALSE(Slot(twelfth).FindChild("Sticker")->activeSelf()) << "its slot waits empty for it";
    EXPECT_FALSE(album.collectionNameIsOnScreen) << "the new title keeps out of the sticker's way";
    ASSERT_TRUE(album.sticker_);
    // Half the width and 2.1 / 3 = 0.7 of the height, which is (768, 1433.6) on this screen.
    const Vector3 at = album.sticker_->transform().position();
    EXPECT_NEAR(at.x, 0.5f * kSquare.width, 1.0f) << "the sticker moves to the middle of the new screen";
    EXPECT_NEAR(at.y, 2.1f * kSquare.height / 3.0f, 1.0f);
    EXPECT_LE(RectTransform::Of(*album.sticker_).screenRect().w, static_cast<float>(kSquare.width));

    PressKey(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    // The title comes back with an animation of its own, which Settled does not look at.
    StepSeconds(0.5f);
    // Looked up again, since the slot tapped before the resize went away with the old pages.
    GameObject& back = *Slot(twelfth).FindChild("Sticker");
    EXPECT_TRUE(back.activeSelf());
    EXPECT_TRUE(album.collectionNameIsOnScreen);
    // Measured against the entry's own resting place, so a title left partway out is caught even
    // though the flag above says it is on screen.
    auto& title = *album.pagesList[2]->GetChild(0).GetChild(0).GetComponent<AnimatedEntry>();
    EXPECT_NEAR(title.transform().localPosition.y, title.startPos.y, 0.5f) << "the title is back in its place";
    EXPECT_TRUE((RectF{0, 0, static_cast<float>(kSquare.width), static_cast<float>(kSquare.height)})
                    .Contains(RectTransform::Of(back).screenRect().center()))
        << "back in its slot on the screen";
    // Two turns, from index 2 to index 0, because the comparison is with the first page of the
    // square launch.
    TapOn(album.leftArrow->GetChild(0));
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    TapOn(album.leftArrow->GetChild(0));
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));
    ExpectSameLayout(Layout(), square[0], "turned back to the first page");
    // The new pages open their stickers as the old ones did.
    TapOn(*Slot("Kuby_Kuby").FindChild("Sticker"));
    StepSeconds(album.popUpDuration + 0.3f);
    EXPECT_TRUE(album.stickerIsPopped);
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 300));

    // Resized while out of sight in the menu: the kept album is laid out when it shows again.
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(StepUntil(InMenu));
    Settle();
    engine().SetScreenSize(kTall.width, kTall.height);
    Step(2);
    // A new unlock on top of the new shape: the next visit has to rebuild the pages and still
    // bring the found count up to date.
    Characters::instance->UnlockCharacter(Characters::instance->LockedCharacters.front());
    OpenAlbumFromMenu();
    ExpectSameLayout(Layout(), tall, "shown again");
    EXPECT_NE(Counter().find(Found()), std::string::npos) << Counter();
    TurnRightByArrow();
    EXPECT_EQ(Album().pageManager->GetCurrentPage(), 1);
}

}  // namespace
}  // namespace tw
