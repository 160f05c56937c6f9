/*
 * Runs the sticker album in a simulated game world and checks layout, unlocking, pop-ups,
 * navigation and selection, plus the draw simulator in the last test. The Album helper wires a
 * canvas, templates and a roster by hand, then advances one frame, in which the manager builds its
 * pages. Tests drive it from there through PopUp, Fly and key presses, and read the manager's
 * state flags and the objects it created. A flight must be stepped to its end before the next
 * action, because a running one blocks other movements. Tests with several cases tear the world
 * down and set it up again between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/AlbumFiller.h"
#include "collection/AlbumManager.h"
#include "collection/AlbumTouchInput.h"
#include "collection/FollowButton.h"
#include "collection/PageManager.h"
#include "collection/PageSwiper.h"
#include "collection/RateButton.h"
#include "collection/SelectButton.h"
#include "collection/StickerButton.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedEntry.h"
#include "progression/Characters.h"
#include "progression/TestRoster.h"
#include "support/GameWorld.h"
#include "support/ScopedLinks.h"
#include "words/LocalizedText.h"

namespace tw {
namespace {

// The size matters for objects the album scales: the pop-up's expected sizes are fractions of the
// sizes passed here. Objects whose size no test reads keep the 100 by 100 default.
GameObject& Ui(GameObject& parent, const std::string& name, Vector2 size = {100, 100}) {
    GameObject& object = parent.CreateChild(name);
    RectTransform::Of(object).SetSizeDelta(size);
    return object;
}

/// The album's templates cut down to the names and layout the album manager relies on.
Prefab PageTemplate() {
    // Child order is part of the contract here: Background comes first and Stickers second, since
    // the tests read a page's picture with GetChild(0) and its slots with GetChild(1). Adding a
    // child before either of them would shift those indices.
    return Prefab("Page", [] {
        auto page = GameObject::New("Page");
        RectTransform::Of(*page);
        page->AddComponent<PageSwiper>();
        GameObject& background = Ui(*page, "Background");
        background.AddComponent<Image>();
        GameObject& title = Ui(background, "Title");
        title.AddComponent<Text>();
        auto& localized = title.AddComponent<LocalizedText>();
        localized.register_ = false;
        auto& entry = title.AddComponent<AnimatedEntry>();
        entry.externalSetup = true;
        entry.revertVarsWhenFinished = true;
        entry.effectTime = 0.1f;
        entry.endPos = {0, 400, 0};
        Ui(*page, "Stickers");
        return page;
    });
}

// The image and the button share the Sticker child, so deactivating that one object removes both
// the picture and the tap target of a locked slot, while NameText beside it stays visible. The
// tests look these children up by name, so renaming one breaks them.
Prefab SlotTemplate() {
    return Prefab("Slot", [] {
        auto slot = GameObject::New("Slot");
        RectTransform::Of(*slot);
        GameObject& picture = Ui(*slot, "Sticker", {320, 320});
        picture.AddComponent<Image>();
        picture.AddComponent<StickerButton>();
        Ui(*slot, "Background").AddComponent<Image>();
        Ui(*slot, "NameText").AddComponent<Text>();
        return slot;
    });
}

// The lambda holds its own copy of the name because it runs later, when the template is
// instantiated. The Variant_ child carries that name too: the album calls each open pop-up
// "PopUp", so this child is what still tells which of the three templates was used.
Prefab PopUpTemplate(const std::string& name) {
    return Prefab(name, [name] {
        auto popup = GameObject::New(name);
        RectTransform::Of(*popup);
        popup->CreateChild("Variant_" + name);
        Ui(*popup, "BlackFade").AddComponent<AnimatedColor>();
        Ui(*popup, "StickerSprite", {700, 700}).AddComponent<Image>();
        GameObject& skinName = Ui(*popup, "SkinName");
        // The sizes set in this template (700 for the picture, 100 for this font, 600 for the
        // button) are the bases of the numbers in the pop-up layout tests. Changing one here means
        // recomputing those expectations.
        skinName.AddComponent<Text>().fontSize = 100;
        skinName.AddComponent<AnimatedEntry>().effectTime = 0.1f;
        GameObject& select = Ui(*popup, "SelectButton", {600, 200});
        select.AddComponent<Image>();
        select.AddComponent<AnimatedEntry>().effectTime = 0.1f;
        Ui(select, "Text").AddComponent<Text>().fontSize = 300;
        return popup;
    });
}

class AlbumManagerTest : public test::GameWorld {
protected:
    // Screen size and registered scenes are process-wide, so they are put back here or they would
    // leak into the next test. Tests that loop over cases call this themselves and follow it with
    // SetUp, which leaves the framework's own final call properly paired.
    void TearDown() override {
        GameWorld::TearDown();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        for (const char* scene : {"MainMenu", "Game"}) SceneRegistry::Unregister(scene);
    }

    /// A roster of the four named starters followed by `plain` ordinary characters.
    static std::vector<Skin> Roster(int plain) {
        std::vector<Skin> roster{test::MakeSkin("Kuby_Kuby", Shape::square),
                                 test::MakeSkin("Random_Randy", Shape::special),
                                 test::MakeSkin("Blue_Bird", Shape::special),
                                 test::MakeSkin("Star_Stella", Shape::special)};
        // The collection changes at the twentieth plain character. With the four starters in
        // front, Plain_20 is at index 24, which is the first slot of the fifth page when pages
        // hold six.
        for (int i = 0; i < plain; ++i)
            roster.push_back(test::MakeSkin("Plain_" + std::to_string(i), Shape::circle,
                                            i < 20 ? Collection::orignal_collection : Collection::first_expansion));
        return roster;
    }

    /// The album on a `width` x `height` screen over `roster`, built by its first frame.
    AlbumManager& Album(std::vector<Skin> roster, int width = 1080, int height = 1920, int backgrounds = 3) {
        // The size has to be in place before the Step at the end of this method, because the
        // number of slots per page is chosen from the screen's shape when the pages are built.
        Screen::SetSize(width, height);
        characters = &test::BuildCharacters(std::move(roster));
        Scene& scene = SceneManager::GetActiveScene();
        GameObject& canvas = scene.Create("Canvas");
        RectTransform::Of(canvas);
        GameObject& pages = Ui(canvas, "PageManager");
        pages.AddComponent<AlbumTouchInput>();
        auto& pageManager = pages.AddComponent<PageManager>();
        pageManager.pageOverlay = &Ui(canvas, "Overlay");

        GameObject& shape = Ui(canvas, "Shape");
        auto& shapeStates = shape.AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        // Idle is the sole state and there are no transitions, so no transition can use up the
        // shape trigger before a test looks at it.
        controller->AddState("Idle");
        shapeStates.controller = controller;
        Ui(shape, "Symbol").AddComponent<Image>().SetEnabled(false);
        GameObject& shapeName = Ui(shape, "ShapeName");
        shapeName.AddComponent<Text>();
        shapeName.AddComponent<LocalizedText>().register_ = false;
        Ui(canvas, "Top");

        GameObject& managerObject = scene.Create("AlbumManager");
        auto& album = managerObject.AddComponent<AlbumManager>();
        // Links are recorded in call order instead of being opened. Returning true reports success
        // to the album, and the captured fixture pointer is why the album must not outlive the
        // test.
        album.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        // This duration fixes the length of a flight: Fly steps 0.5 + 0.1 = 0.6 seconds, and the
        // 0.1 second entry effects of the templates fit inside it.
        album.popUpDuration = 0.5f;
        album.pageManager = pageManager;
        album.page = PageTemplate();
        album.sticker = SlotTemplate();
        album.popup = PopUpTemplate("PopUp");
        album.popupRate = PopUpTemplate("PopUpRate");
        album.popupFollow = PopUpTemplate("PopUpFollow");
        for (int i = 0; i < backgrounds; ++i) {
            auto sprite = std::make_shared<Sprite>();
            // The sprites carry no picture; their names, bg0 upwards, are how a test recognises
            // which background a page received.
            sprite->name = "bg" + std::to_string(i);
            album.pageBGs.push_back(sprite);
        }
        // Each arrow needs a child, since the album shows or hides that child and the tests read
        // its active state through GetChild(0).
        GameObject& left = scene.Create("LeftArrow");
        left.CreateChild("Arrow");
        GameObject& right = scene.Create("RightArrow");
        right.CreateChild("Arrow");
        album.leftArrow = left;
        album.rightArrow = right;
        // The pages are built during this frame, so references, templates and backgrounds must be
        // assigned above it. Callers get an album that is ready to use.
        Step();
        return album;
    }

    GameObject& PagesRoot(AlbumManager& album) { return album.pageManager->gameObject(); }

    // Matches on the code name held by each sticker button and returns the button's parent, the
    // slot itself. An unknown name marks the test as failed but still returns the first slot, so
    // the caller can run on; that requires a non-empty sticker list.
    static GameObject& SlotOf(AlbumManager& album, const std::string& codeName) {
        for (const Ref<StickerButton>& button : album.stickerList)
            if (button->skin_.codeName == codeName) return *button->gameObject().parent();
        ADD_FAILURE() << "no slot for " << codeName;
        return *album.stickerList.front()->gameObject().parent();
    }

    // Calls the button's own handler directly, so no touch position or page visibility is
    // involved. Whether a pop-up really opens is left to the album, which is how the tests can
    // check that a request is refused.
    void PopUp(AlbumManager& album, const std::string& codeName) {
        GameObject& slot = SlotOf(album, codeName);
        slot.FindChild("Sticker")->GetComponent<StickerButton>()->PopUp();
    }
    /// Steps past a whole pop-up or pop-down flight.
    void Fly(AlbumManager& album) { StepSeconds(album.popUpDuration + 0.1f); }

    // Refers to the roster of the latest Album call; each call replaces it, so it should not be
    // used after a teardown until a new album is built.
    Characters* characters = nullptr;
    std::vector<std::string> opened;
};

// The choice depends on height divided by width. The last two cases pin the boundary: 1669 / 1000
// = 1.669 still gives four slots, while 1670 / 1000 = 1.67 gives six. 1200x2000, at about 1.667,
// falls just on the four-slot side.
TEST_F(AlbumManagerTest, SlotsPerPageFollowTheScreenShape) {
    struct Case {
        int width, height, slots;
    };
    for (const Case c : {Case{1080, 1920, 6}, Case{1080, 2160, 6}, Case{1536, 2048, 4}, Case{1200, 2000, 4},
                         Case{1000, 1669, 4}, Case{1000, 1670, 6}}) {
        EXPECT_EQ(AlbumManager::SlotsPerPage(c.width, c.height), c.slots) << c.width << "x" << c.height;
    }
}

// Masking keeps the length of each word and turns the space into a line break, so "Eric Egg"
// becomes four marks above three. Stacking makes the same break but leaves the letters readable.
TEST_F(AlbumManagerTest, LockedNamesShowOneQuestionMarkPerLetterAWordALine) {
    EXPECT_EQ(AlbumManager::MaskedName("Eric Egg"), "????\n???");
    EXPECT_EQ(AlbumManager::MaskedName("Cooler Carlos"), "??????\n??????");
    EXPECT_EQ(AlbumManager::StackedName("Barry Balloon"), "Barry\nBalloon");
}

TEST_F(AlbumManagerTest, BackgroundsAreUsedInTurnAndRepeat) {
    AlbumManager& album = Album(Roster(26));  // 30 characters: five pages of six
    ASSERT_EQ(album.pagesNumber, 5);
    const char* expected[] = {"bg0", "bg1", "bg2", "bg0", "bg1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(album.pagesList[i]->GetChild(0).GetComponent<Image>()->sprite->name, expected[i]) << "page " << i;
    // The index wraps by the number of backgrounds: 7 with three of them leaves 1. An empty list
    // has nothing to wrap by, which is why the case after the clear is checked separately.
    EXPECT_EQ(album.GetBGIndex(7), 1);
    album.pageBGs.clear();
    EXPECT_EQ(album.GetBGIndex(7), 7) << "without backgrounds the index is left alone";
}

// The page count is the roster size divided by the slots per page, rounded up. For example, 65
// characters at six per page fill ten pages and leave five on the eleventh, while 72 at four per
// page fill eighteen pages exactly.
TEST_F(AlbumManagerTest, PagesHoldFourOrSixSlotsAndTheLastTheRest) {
    struct Case {
        int characters, width, height, pages, onLast;
    };
    for (const Case c : {Case{65, 1080, 1920, 11, 5}, Case{72, 1080, 1920, 12, 6}, Case{72, 1536, 2048, 18, 4},
                         Case{7, 1536, 2048, 2, 3}}) {
        SCOPED_TRACE(std::to_string(c.characters) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        // Four is subtracted because Roster adds the four starters to the number it is given.
        AlbumManager& album = Album(Roster(c.characters - 4), c.width, c.height);
        ASSERT_EQ(album.pagesNumber, c.pages);
        ASSERT_EQ(PagesRoot(album).childCount(), c.pages);
        EXPECT_EQ(album.stickerList.size(), static_cast<std::size_t>(c.characters));
        EXPECT_EQ(album.pagesList.back()->GetChild(1).childCount(), c.onLast);
        EXPECT_EQ(album.pagesList.back()->name(), "Page_" + std::to_string(c.pages));
        // Slot names count from 1 and don't restart on a new page: with 65 characters and five on
        // the last page, that page begins with Sticker_61, since 65 - 5 + 1 = 61.
        EXPECT_EQ(album.pagesList.back()->GetChild(1).GetChild(0).name(),
                  "Sticker_" + std::to_string(c.characters - c.onLast + 1))
            << "slots are counted across the album";
        // A new album opens on its first page: the other pages exist but are inactive, and the
        // left arrow is hidden because there is nothing before page one.
        EXPECT_TRUE(PagesRoot(album).GetChild(0).activeSelf());
        for (int i = 1; i < c.pages; ++i) EXPECT_FALSE(PagesRoot(album).GetChild(i).activeSelf()) << "page " << i;
        EXPECT_FALSE(album.leftArrow->GetChild(0).activeSelf());
        EXPECT_TRUE(album.rightArrow->GetChild(0).activeSelf());
        // Rebuilds the world so the next case doesn't find this one's canvas and roster. Ending on
        // SetUp keeps the framework's closing TearDown matched.
        TearDown();
        SetUp();
    }
}

TEST_F(AlbumManagerTest, SlotsShowOwnedStickersAndMaskLockedOnes) {
    AlbumManager& album = Album(Roster(26));
    GameObject& owned = SlotOf(album, "Kuby_Kuby");
    EXPECT_TRUE(owned.FindChild("Sticker")->activeSelf());
    EXPECT_EQ(owned.FindChild("NameText")->GetComponent<Text>()->text, "Kuby\nKuby");

    GameObject& locked = SlotOf(album, "Plain_3");
    EXPECT_FALSE(locked.FindChild("Sticker")->activeSelf()) << "no picture and no button";
    const Text& name = *locked.FindChild("NameText")->GetComponent<Text>();
    // The underscore of the code name acts as the word break, so Plain_3 shows five marks, a new
    // line and one more mark.
    EXPECT_EQ(name.text, "?????\n?");
    EXPECT_EQ(name.color, Color(0.8f, 0.8f, 0.8f, 1.0f));

    // Page titles: each page is named for the collection of its first slot.
    ASSERT_EQ(album.titleTexts.size(), 5u);
    EXPECT_EQ(album.titleTexts[0]->identificador, "originalCollectionTitle");
    EXPECT_EQ(album.titleTexts[4]->identificador, "firstExpansionTitle") << "page 5 starts with an expansion character";
}

// Unlocking changes the roster but the slots follow when UpdateAlbum runs. The page pointer and
// slot count taken beforehand show that existing objects were updated in place; a rebuild would
// replace the page and invalidate references held to it.
TEST_F(AlbumManagerTest, AnUnlockRevealsItsStickerWithoutARebuild) {
    AlbumManager& album = Album(Roster(8));
    GameObject* firstPage = album.pagesList[0].get();
    const auto slots = album.stickerList.size();

    characters->UnlockCharacter("Plain_2");
    album.UpdateAlbum();

    GameObject& slot = SlotOf(album, "Plain_2");
    EXPECT_TRUE(slot.FindChild("Sticker")->activeSelf());
    const Text& name = *slot.FindChild("NameText")->GetComponent<Text>();
    EXPECT_EQ(name.text, "Plain\n2");
    EXPECT_EQ(name.color, Color(1, 1, 1, 1));
    EXPECT_TRUE(slot.FindChild("Sticker")->GetComponent<StickerButton>()->isUnlocked);
    EXPECT_EQ(album.pagesList[0].get(), firstPage);
    EXPECT_EQ(album.stickerList.size(), slots);
    EXPECT_FALSE(SlotOf(album, "Plain_3").FindChild("Sticker")->activeSelf()) << "still locked";
}

TEST_F(AlbumManagerTest, PopUpOpensMovesToItsPlaceAndClosesBack) {
    AlbumManager& album = Album(Roster(8));
    GameObject& slot = SlotOf(album, "Kuby_Kuby");
    GameObject& picture = *slot.FindChild("Sticker");
    // Taken before the flight starts, because the picture's starting point is what the pop-down
    // must aim for at the end.
    const Vector3 origin = picture.transform().position();

    PopUp(album, "Kuby_Kuby");
    EXPECT_TRUE(album.isPopping);
    EXPECT_FALSE(picture.activeSelf()) << "the slot's picture is hidden while it flies";
    ASSERT_TRUE(album.poppedUp);
    EXPECT_EQ(album.poppedUp->name(), "PopUp");
    // Leaves exactly two siblings after the pop-up in the canvas, so it is placed between the
    // other children rather than appended last.
    EXPECT_EQ(album.poppedUp->GetSiblingIndex(), album.canvas->childCount() - 3);
    EXPECT_TRUE(album.shapeAnim->IsTriggerSet("shape_in"));
    EXPECT_EQ(album.stickerShapeTextLoc_->identificador, "squareShape");
    EXPECT_FALSE(album.collectionNameIsOnScreen);

    // A second tap during the flight is ignored.
    PopUp(album, "Blue_Bird");
    EXPECT_EQ(album.skinPopped.codeName, "Kuby_Kuby");

    Fly(album);
    EXPECT_TRUE(album.stickerIsPopped);
    EXPECT_FALSE(album.isPopping);
    // On this 1080x1920 screen the target is half the width, 540, and 0.7 of the height, 1344.
    const Vector3 at = album.sticker_->transform().position();
    EXPECT_NEAR(at.x, 0.5f * 1080, 0.5f);
    EXPECT_NEAR(at.y, 2.1f * 1920 / 3, 0.5f);
    // 16:9: f = 1.778 - 0.78 clamped to 0.9.
    EXPECT_NEAR(RectTransform::Of(*album.sticker_).sizeDelta().x, 700 * 0.9f, 0.5f);
    EXPECT_EQ(album.sticker_->GetComponent<Image>()->sprite, album.skinPopped.mainSprite);
    EXPECT_EQ(album.poppedUp->FindChild("SkinName")->GetComponent<Text>()->text, "Kuby\nKuby");

    // Closing is a flight of its own: isPopping is set again at once, and the slot's picture and
    // the collection name return when it has ended.
    album.StartPopDown();
    EXPECT_TRUE(album.isPopping);
    Fly(album);
    Step();  // the pop-up is removed at the end of the frame
    EXPECT_FALSE(album.stickerIsPopped);
    EXPECT_FALSE(album.isPopping);
    EXPECT_FALSE(album.poppedUp);
    EXPECT_TRUE(picture.activeSelf());
    EXPECT_TRUE(album.collectionNameIsOnScreen);
    EXPECT_NEAR(album.targetPos.x, origin.x, 0.5f) << "the pop-down flies back to the slot";
}

// The scale f is height / width - 0.78, here 1.333 - 0.78 = 0.553. The picture shrinks to about
// 387 wide, the name's end position rises by (1 - 0.553) * 300 = 134, and the button becomes 600 *
// 1.4 * 0.553, about 465 wide. The font scale has a floor of 0.74, so the name stays at 74 instead
// of dropping to 55.
TEST_F(AlbumManagerTest, WideScreensGetASmallerPopUpWithLiftedTexts) {
    AlbumManager& album = Album(Roster(8), 1536, 2048);  // r = 1.333: f = 0.553
    PopUp(album, "Kuby_Kuby");
    const float f = 2048.0f / 1536.0f - 0.78f;
    EXPECT_NEAR(album.targetSize.x, 700 * f, 0.5f);
    GameObject& popup = *album.poppedUp;
    const Text& name = *popup.FindChild("SkinName")->GetComponent<Text>();
    EXPECT_EQ(name.fontSize, 74) << "max(f, 0.74) of 100";
    EXPECT_NEAR(popup.FindChild("SkinName")->GetComponent<AnimatedEntry>()->GetEndPos().y, (1 - f) * 300, 0.5f);
    EXPECT_NEAR(RectTransform::Of(*popup.FindChild("SelectButton")).sizeDelta().x, 600 * 1.4f * f, 0.5f);
    // The button's font is derived from the name's already reduced size, not from its own 300:
    // 0.74 * 74 * 1.5 = 82.14, cut to 82.
    EXPECT_EQ(popup.FindChild("SelectButton/Text")->GetComponent<Text>()->fontSize,
              static_cast<int>(0.74f * 74 * 1.5f));
}

// Star_Stella depends on the Rate preference and Blue_Bird on Follow; once the matching one is 1,
// the ordinary pop-up is used. Both preferences are written before the album is built, so no case
// inherits a value from the one before.
TEST_F(AlbumManagerTest, SpecialStickersUseTheRateAndFollowPopUpsUntilDone) {
    struct Case {
        const char* codeName;
        const char* rate;
        const char* follow;
        const char* expected;
    };
    for (const Case c : {Case{"Star_Stella", "0", "0", "PopUpRate"}, Case{"Star_Stella", "1", "0", "PopUp"},
                         Case{"Blue_Bird", "0", "0", "PopUpFollow"}, Case{"Blue_Bird", "0", "1", "PopUp"},
                         Case{"Kuby_Kuby", "0", "0", "PopUp"}}) {
        SCOPED_TRACE(std::string(c.codeName) + " rate " + c.rate + " follow " + c.follow);
        Prefs::SetInt("Rate", std::stoi(c.rate));
        Prefs::SetInt("Follow", std::stoi(c.follow));
        AlbumManager& album = Album(Roster(4));
        PopUp(album, c.codeName);
        ASSERT_TRUE(album.poppedUp);
        EXPECT_EQ(album.poppedUp->name(), "PopUp") << "every variant takes the normal pop-up's name";
        EXPECT_NE(album.poppedUp->FindChild(std::string("Variant_") + c.expected), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(AlbumManagerTest, RateAndFollowRecordTheirPreferenceCloseThePopUpAndOpenTheLinks) {
    test::ScopedLinks links(test::ScopedLinks::All());
    AlbumManager& album = Album(Roster(4));
    PopUp(album, "Star_Stella");
    Fly(album);
    // The template's button has no behaviour of its own, so the tested component is attached to
    // the open pop-up and its handler is called directly.
    album.poppedUp->FindChild("SelectButton")->AddComponent<RateButton>().googlePlayAndUnlock();
    EXPECT_EQ(Prefs::GetInt("Rate"), 1);
    EXPECT_TRUE(album.isPopping) << "the pop-up closes";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], test::ScopedLinks::All().store);
    // The pop-down and the removal at the end of the frame must finish first, or the next pop-up
    // would be refused.
    Fly(album);
    Step();

    PopUp(album, "Blue_Bird");
    Fly(album);
    album.poppedUp->FindChild("SelectButton")->AddComponent<FollowButton>().twitterAndUnlock();
    EXPECT_EQ(Prefs::GetInt("Follow"), 1);
    ASSERT_EQ(opened.size(), 3u) << "the app link, then the web page at once";
    EXPECT_EQ(opened[1], test::ScopedLinks::All().socialApp);
    EXPECT_EQ(opened[2], test::ScopedLinks::All().socialWeb);
    Fly(album);
    Step();

    // Done: both now pop up with the normal pop-up.
    PopUp(album, "Star_Stella");
    EXPECT_NE(album.poppedUp->FindChild("Variant_PopUp"), nullptr);
}

TEST_F(AlbumManagerTest, RandomRandyShowsTheRandomShapeAndPlaysAsAnUnlockedCharacterMostly) {
    // No "Game" scene here: the album stays, so the same pop-up can be played many times.
    AlbumManager& album = Album(Roster(8));
    PopUp(album, "Random_Randy");
    EXPECT_EQ(album.stickerShapeTextLoc_->identificador, "randomShape");
    Fly(album);

    SelectButton& select = album.poppedUp->FindChild("SelectButton")->AddComponent<SelectButton>();
    int himself = 0;
    constexpr int kDraws = 400;  // each draw saves the record and the preferences
    Random::Seed(99);
    for (int i = 0; i < kDraws; ++i) {
        // A selection clears this flag, so it is raised again to present an open pop-up to each
        // draw.
        album.stickerIsPopped = true;
        select.SelectCharacter();
        EXPECT_EQ(Prefs::GetInt("RandomCharacter"), 1);
        const std::string chosen = characters->selectedCharacterName;
        // The isRandomRandy preference tells the two outcomes apart: at 1 he plays as himself,
        // otherwise the chosen character has to be an unlocked one. RandomCharacter stays 1 either
        // way.
        if (Prefs::GetInt("isRandomRandy") == 1) {
            ++himself;
            EXPECT_EQ(chosen, "Random_Randy");
        } else {
            EXPECT_TRUE(characters->isCharacterUnlocked(chosen)) << chosen;
        }
    }
    // A share of 0.05 over 400 draws means about 20, and the tolerance accepts roughly 8 to 32.
    // The fixed seed makes the outcome repeatable.
    EXPECT_NEAR(himself / double(kDraws), 0.05, 0.03) << himself << " of " << kDraws;
    EXPECT_FALSE(album.stickerIsPopped) << "leaving for the match";
}

TEST_F(AlbumManagerTest, SelectingAnOrdinaryStickerPlaysWithIt) {
    AlbumManager& album = Album(Roster(8));
    // Starting from 1 makes the later 0 meaningful: choosing an ordinary sticker has to switch the
    // random mode off.
    Prefs::SetInt("RandomCharacter", 1);
    PopUp(album, "Blue_Bird");
    Prefs::SetInt("Follow", 1);
    Fly(album);
    album.poppedUp->FindChild("SelectButton")->AddComponent<SelectButton>().SelectCharacter();
    EXPECT_EQ(characters->selectedCharacterName, "Blue_Bird");
    EXPECT_EQ(Prefs::GetInt("RandomCharacter"), 0);
    EXPECT_EQ(Prefs::GetInt("isRandomRandy"), 0);
}

TEST_F(AlbumManagerTest, BackClosesAnOpenPopUpWaitsDuringAFlightAndOtherwiseLeaves) {
    // The marker object exists once the main menu scene has loaded, so finding it, or not, tells
    // whether Back left the album.
    SceneRegistry::Register("MainMenu", [](Scene& s) { s.Create("MenuMarker"); });
    AlbumManager& album = Album(Roster(8));
    PopUp(album, "Kuby_Kuby");
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(album.isPopping) << "during the flight Back does nothing";
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneManager::GetActiveScene().name());
    Fly(album);
    ASSERT_TRUE(album.stickerIsPopped);

    PressKey(KeyCode::Escape);
    EXPECT_TRUE(album.isPopping) << "Back closes the open pop-up";
    Fly(album);
    EXPECT_FALSE(album.stickerIsPopped);
    EXPECT_EQ(GameObject::Find("MenuMarker"), nullptr);

    // The flag is set by hand to imitate a page turn in progress, and is cleared again before the
    // last key press. That press loads another scene, so the album reference is not used after it.
    album.pageManager->turning = true;
    PressKey(KeyCode::Escape);
    Step(3);
    EXPECT_EQ(GameObject::Find("MenuMarker"), nullptr) << "not while a page turns";
    album.pageManager->turning = false;

    PressKey(KeyCode::Escape);
    Step(3);
    EXPECT_NE(GameObject::Find("MenuMarker"), nullptr);
}

TEST_F(AlbumManagerTest, NoPopUpOrArrowTurnWhileAnotherMovementRuns) {
    // Thirty plain characters and four starters give six pages, so a refused turn is due to the
    // blocking state and not to the lack of a next page.
    AlbumManager& album = Album(Roster(30));
    album.pageManager->turning = true;
    PopUp(album, "Kuby_Kuby");
    EXPECT_FALSE(album.isPopping) << "no pop-up while a page turns";
    album.pageManager->turning = false;

    PopUp(album, "Kuby_Kuby");
    album.NextPage();
    EXPECT_EQ(album.pageManager->currentPage, 0) << "no turn while a pop-up flies";
    Fly(album);
    album.NextPage();
    EXPECT_EQ(album.pageManager->currentPage, 0) << "nor while it is open";

    // Drops the open pop-up without a flight back. One frame later the slot shows its picture
    // again and page turning works, which proves that no blocking flag was left set.
    album.ClearPoppedUp();
    Step();
    EXPECT_FALSE(album.IsPoppingOrPopped());
    EXPECT_TRUE(SlotOf(album, "Kuby_Kuby").FindChild("Sticker")->activeSelf());
    album.NextPage();
    EXPECT_EQ(album.pageManager->currentPage, 1);
    EXPECT_TRUE(album.leftArrow->GetChild(0).activeSelf());
}

TEST_F(AlbumManagerTest, NothingIsBuiltWithoutACanvasOrARoster) {
    // The complete setup is checked first, so the zero pages further down come from the absent
    // canvas and roster. After the rebuild the manager gets its templates but neither of those
    // two.
    AlbumManager& album = Album(Roster(8));
    EXPECT_GT(album.pagesNumber, 0);
    TearDown();
    SetUp();
    Scene& scene = SceneManager::GetActiveScene();
    auto& lonely = scene.Create("AlbumManager").AddComponent<AlbumManager>();
    lonely.page = PageTemplate();
    lonely.sticker = SlotTemplate();
    Step();
    EXPECT_EQ(lonely.pagesNumber, 0);
    EXPECT_TRUE(lonely.stickerList.empty());
}

TEST_F(AlbumManagerTest, TheDrawSimulatorFillsTheAlbumOnTheSKeyAndKeepsEachFilling) {
    GameObject& object = SceneManager::GetActiveScene().Create("AlbumFiller");
    auto& filler = object.AddComponent<AlbumFiller>();
    filler.n = 20;
    filler.iterations = 30;
    Step();
    // The simulator works with one name fewer than n, so n = 20 means 19 stickers to collect.
    ASSERT_EQ(filler.allNames.size(), 19u);
    PressKey(KeyCode::S);
    ASSERT_EQ(filler.results.size(), 30u);
    double packs = 0;
    for (const AlbumFiller::Result& r : filler.results) {
        // Filling the album takes one pack per sticker plus the repeats: 19 + repetidos.
        EXPECT_EQ(r.packsOpened, 19 + r.repetidos) << "every pack brings a new sticker or a repeat";
        EXPECT_FLOAT_EQ(r.charsLimitToFake, 0.25f);
        EXPECT_EQ(r.fakeprobUsed, 25);
        packs += r.packsOpened;
    }
    // A pure uniform draw would need about 19 * H(19) = 67 packs; the forced new stickers cut that down.
    EXPECT_LT(packs / 30, 67.0);
    EXPECT_GT(packs / 30, 19.0);

    // A chance of 100 over the whole album forces a new sticker in each pack. Expecting 19 in each
    // result also shows that a key press replaces the earlier results, since the first batch
    // averaged more than 19.
    filler.fakeProbToGetANew = 100;
    filler.leftCharsPercentage = 1.0f;
    PressKey(KeyCode::S);
    for (const AlbumFiller::Result& r : filler.results) EXPECT_EQ(r.packsOpened, 19) << "every pack new";
}

}  // namespace
}  // namespace tw
