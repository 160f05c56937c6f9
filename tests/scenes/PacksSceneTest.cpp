/*
 * Plays the sticker pack shop mostly through taps, drags and keys: buying a pack, cutting it along
 * the bar, the reveal, and the ways out to the album, a match or the main menu. The base fixture
 * holds the shared steps, with waits often computed from the shop's own durations at 60 frames a
 * second. Tests then read the player's record, the elements' places and colours, and a recording
 * of sounds. Derived fixtures repeat the layout checks on several phone shapes and compare a
 * resized screen with a fresh launch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "collection/AdsPacketsManager.h"
#include "collection/PacketCutter.h"
#include "collection/PacketsManager.h"
#include "engine/Animator.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Scrollbar.h"
#include "engine/ShareSheet.h"
#include "engine/SilentAudioBackend.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/BoneCurve.h"
#include "progression/Characters.h"
#include "save/ProgressManager.h"
#include "scenes/MenuWorld.h"

namespace tw {
namespace {

class PacksScene : public test::MenuWorld {
protected:
    // A live reference to the player's record: tests set coins through it as well as read them.
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    // Looked up on every call, because opening a scene builds a new shop. Keep the returned
    // reference only while that scene stays open.
    PacketsManager& Shop() {
        GameObject* object = GameObject::Find("PacketsManager");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<PacketsManager>();
    }

    /// Steps without drawing (software drawing at phone sizes is slow), then draws one frame.
    void StepUndrawn(int frames) {
        // The call advances one frame more than asked: StepUndrawn(30) steps 31 times. The last
        // step runs with the renderer back in place, so a Save after it has a current picture.
        if (renderer) engine().SetRenderer({});
        Step(frames);
        if (renderer) renderer->Install(engine());
        Step();
    }

    // Does nothing in a scene opened without drawing, so shared steps may call it freely.
    void Save(const std::string& file) {
        if (!renderer) return;
        auto folder = std::filesystem::current_path() / "test-output" / "PacksSceneTest";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->SavePng((folder / file).string()));
    }

    void TearDown() override {
        // The world is taken down before the sound backend it plays through. The pointer in
        // `silent` must not be used after the backend is replaced.
        MenuWorld::TearDown();
        AudioBackend::Install(nullptr);
        ShareSheet::SetPicturesFolder({});
        ShareSheet::ClearLastShared();
        // Removes the album only if this test registered it, so a real album scene stays available
        // to later tests.
        if (standInAlbum) SceneRegistry::Unregister("Album");
    }

    /// One-shot plays of the effect of that name so far (with the recording backend installed).
    int Played(const std::string& clip) const {
        // Without the recording backend the answer is always 0, so an expectation of 0 means
        // something only when `silent` is set.
        if (!silent) return 0;
        return static_cast<int>(
            std::count_if(silent->events().begin(), silent->events().end(), [&](const auto& e) {
                // Counts one-shot events only; music started another way under the same clip name
                // would not be included.
                return e.kind == SilentAudioBackend::EventKind::OneShot && e.clip == clip;
            }));
    }

    /// Whether the element is drawn whole within the screen and takes a press.
    bool OnScreenAndPressable(const std::string& name) {
        GameObject& object = Get(name);
        // Touching the screen's edge still counts as inside: on a 1080 wide screen an element at x
        // 880 with width 200 passes. Whether something else covers the button is not checked.
        const RectF rect = RectTransform::Of(object).screenRect();
        auto* button = object.GetComponent<Button>();
        return object.activeInHierarchy() && button && button->interactable && rect.x >= 0 && rect.y >= 0 &&
               rect.x + rect.w <= Screen::width() && rect.y + rect.h <= Screen::height();
    }

    /// Buys a pack, cuts it open and waits until the sticker is shown with its buttons.
    void RevealAPack() {
        PacketsManager& shop = Shop();
        Tap(TouchPointOf("BuyButton"));
        // The wait follows the shop's own pack time plus a margin: a time of 1.5 seconds would
        // give about 126 frames. The drag has to come after the pack is ready to be cut.
        StepUndrawn(static_cast<int>((shop.lockedPackTime + 0.6f) * 60));
        // 0.9 takes the bar past the point where the cut completes; a drag to 0.5 leaves it
        // unfinished.
        DragBarTo(0.9f);
        StepUndrawn(static_cast<int>(3.8f * 60));
        // A failed assertion here ends this helper only, and the calling test goes on to its next
        // line.
        ASSERT_TRUE(shop.backPack) << "the reveal did not end";
    }

    /// The names among `names` whose elements leave the screen or overlap another one of them.
    std::vector<std::string> Crowded(const std::vector<std::string>& names) {
        std::vector<std::string> crowded;
        std::vector<RectF> rects;
        for (const std::string& name : names) rects.push_back(RectTransform::Of(Get(name)).screenRect());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const RectF& a = rects[i];
            // The first half of the check: any part of the rectangle beyond one of the four screen
            // edges marks the name.
            bool bad = a.x < 0 || a.y < 0 || a.x + a.w > Screen::width() || a.y + a.h > Screen::height();
            // Every ordered pair is compared, so when two elements overlap both names are
            // reported, each once and in the order given.
            for (std::size_t j = 0; j < names.size(); ++j) {
                const RectF& b = rects[j];
                // The comparisons are strict, so elements that only touch do not overlap: one
                // spanning 0 to 100 and a neighbour starting at 100 pass, while a neighbour
                // starting at 99 fails if they also share some height.
                if (i != j && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    bad = true;
            }
            if (bad) crowded.push_back(names[i]);
        }
        return crowded;
    }

    // Not owned: it points at the backend handed over to AudioBackend, and stays null in tests
    // that do not record sound.
    SilentAudioBackend* silent = nullptr;
    // Set when the test registers its own Album scene, which tells TearDown to take it out again.
    bool standInAlbum = false;

    /// Drags the cut bar's handle with a finger to `share` of the bar's length.
    void DragBarTo(float share) {
        GameObject* bar = GameObject::Find("CuttingBar");
        ASSERT_NE(bar, nullptr);
        const RectF rect = RectTransform::Of(*bar).screenRect();
        // Starts from where the handle is now, so a second drag carries on from the first instead
        // of from the bar's left end.
        const Vector2 from = TouchPointOf("Handle");
        const float handleWidth = rect.w * 0.2f;
        // The handle takes a fifth of the bar, so its middle can travel only from 10% to 90% of
        // the width. For a bar at x 100 and 800 wide the handle is 160: share 0.5 gives 100 + 80 +
        // 640 * 0.5 = 500, and share 0.9 gives 756.
        const float x = rect.x + handleWidth * 0.5f + (rect.w - handleWidth) * share;
        Swipe(from, {x, from.y}, 8);
    }
};

// The first pack ever bought shows a finger dragging along the bar until the cut begins; later packs
// trust the player to know.
TEST_F(PacksScene, TheFirstPurchaseShowsTheDragHintUntilTheCutStarts) {
    OpenScene("Packs", {1080, 1920}, false);
    StepUndrawn(30);
    PacketsManager& shop = Shop();
    // Both purchases run in one scene, since the second must find the record left by the first.
    // The second round therefore begins on the reveal that ended the first.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first pack" : "a later pack");
        // Refilled each round, so that a lack of coins can never be why a purchase fails.
        record().Coins = 10000;
        if (!first) {
            // Back in the shop after the reveal, for another.
            Tap(TouchPointOf("GoBackButton"));
            StepUndrawn(90);
        }
        Tap(TouchPointOf("BuyButton"));
        // Waits for the scissors' time as well as the pack's, so that the hint has had its chance
        // to appear. Looking earlier could pass the later pack merely because nothing was shown
        // yet.
        StepUndrawn(static_cast<int>((shop.lockedPackTime + shop.scissorsTime + 0.6f) * 60));
        GameObject* lane = Get("CuttingBar").FindChild("CutHintLane");
        ASSERT_NE(lane, nullptr);
        ASSERT_NE(lane->FindChild("CutHint"), nullptr);
        GameObject& hint = *lane->FindChild("CutHint");
        EXPECT_EQ(hint.activeInHierarchy(), first);
        if (first) {
            // Two positions 20 or so frames apart tell a moving finger from one that is only
            // visible.
            const float x0 = RectTransform::Of(hint).screenRect().x;
            StepUndrawn(20);
            EXPECT_NE(RectTransform::Of(hint).screenRect().x, x0) << "the finger drags";
        }
        // A short drag begins the cut without finishing it, which ties the hint's going to the
        // start of the cut and not to the opening of the pack.
        DragBarTo(0.3f);
        StepUndrawn(2);
        EXPECT_FALSE(hint.activeInHierarchy()) << "the cut has started";
        DragBarTo(0.9f);
        // 240 frames let the reveal finish, so that the next round finds the go-back button ready.
        StepUndrawn(static_cast<int>(4.0f * 60));
        ASSERT_TRUE(shop.packOpened);
    }
}

// Follows one pack from the buy press to the return to the shop. Coins must leave the record once,
// when the cut completes: not at the purchase, and not again when the reveal closes.
TEST_F(PacksScene, APackIsBoughtCutAlongTheBarAndRevealedOnce) {
    OpenScene("Packs", {1080, 1920}, true);
    StepUndrawn(30);
    PacketsManager& shop = Shop();
    const int coins = record().Coins;
    ASSERT_GE(coins, shop.packetPrice) << "the starting coins buy the first pack";
    // The draw may give a new sticker or a repeat; comparing this count after the reveal tells
    // which one it was.
    const auto unlockedBefore = Characters::instance->UnlockedCharacters.size();

    Tap(TouchPointOf("BuyButton"));
    StepUndrawn(static_cast<int>((shop.lockedPackTime + 0.6f) * 60));
    ASSERT_FALSE(shop.packOpened);
    EXPECT_EQ(record().Coins, coins) << "nothing is paid before the cut";
    Save("closed_pack_1080x1920.png");
    // The strip's bones: bone_1 at its right end, bone_6 the tip where the cut starts.
    auto top = [this](const char* bone) { return RectTransform::Of(Get(bone)).screenRect().y; };
    EXPECT_NEAR(top("bone_6"), top("bone_1"), 1.0f) << "the strip lies flat before the cut";
    // Kept as the resting place against which the torn strip's flight is measured further down.
    const Vector2 stripAtRest = RectTransform::Of(Get("Strip")).screenRect().center();

    // Back while the pack waits for its cut: ignored.
    PressKey(KeyCode::Escape);
    StepUndrawn(5);
    EXPECT_FALSE(shop.packOpened);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Packs");

    DragBarTo(0.5f);
    StepUndrawn(2);
    // The cutter sits on the same object as the shop and turns the bar's position into cut
    // progress.
    PacketCutter& cutter = *shop.GetComponent<PacketCutter>();
    EXPECT_FALSE(cutter.done);
    ASSERT_TRUE(cutter.boneCurve);
    // The curve runs from 0 to 6 while the cut runs from 0 to 1, so a cut progress of 0.5 must put
    // the curve at 3.0.
    EXPECT_NEAR(cutter.boneCurve->progress, cutter.getCutProgress() * 6.0f, 1e-4f)
        << "the strip follows the bar";
    EXPECT_GT(cutter.getCutProgress(), 0.3f);
    // Screen y grows downwards, so a smaller top means higher up: the tip must stand more than 80
    // pixels above the fixed end.
    EXPECT_LT(top("bone_6"), top("bone_1") - 80.0f) << "the strip's tip curls up on screen";
    Save("half_cut_pack_1080x1920.png");

    DragBarTo(0.9f);
    StepUndrawn(30);
    // The closed pack must still exist at this point, as the strip's new place is read next.
    ASSERT_FALSE(shop.isClosedPackNull());
    const Vector2 stripNow = RectTransform::Of(Get("Strip")).screenRect().center();
    // Adds the sideways and vertical shifts: 200 across and 150 down make 350, which passes.
    EXPECT_GT(std::abs(stripNow.x - stripAtRest.x) + std::abs(stripNow.y - stripAtRest.y), 300.0f)
        << "the cut strip is torn away";
    EXPECT_TRUE(shop.packOpened);
    EXPECT_EQ(record().Coins, coins - shop.packetPrice);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);

    // 204 more frames carry the opened pack through to the end of its reveal.
    StepUndrawn(static_cast<int>(3.4f * 60));
    EXPECT_TRUE(shop.backPack);
    const std::string drawn = shop.getUnlockedStickerName();
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(Characters::instance->isCharacterUnlocked(drawn));
    // The sticker must be in the saved record as well as in the running roster checked above;
    // being in the roster alone would not keep it for the next launch.
    const auto& saved = *record().UnlockedCharacters;
    EXPECT_NE(std::find(saved.begin(), saved.end(), drawn), saved.end());
    // A repeat leaves the count unchanged, and these badge checks are then skipped; the repeat has
    // its own test.
    if (Characters::instance->UnlockedCharacters.size() > unlockedBefore) {
        GameObject* badge = GameObject::Find("NewSticker");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->activeInHierarchy());
        EXPECT_EQ(GameObject::Find("RepeatedSticker"), nullptr) << "a new sticker is not called a repeat";
        Save("new_sticker_1080x1920.png");
    }

    // Back closes the reveal and the shop comes back; nothing more is paid.
    PressKey(KeyCode::Escape);
    StepUndrawn(60);
    EXPECT_FALSE(shop.backPack);
    EXPECT_TRUE(shop.backMenu);
    EXPECT_EQ(record().Coins, coins - shop.packetPrice);
    EXPECT_EQ(GameObject::Find("NewSticker"), nullptr);
    // The label shrinks instead of being removed, so its scale is compared with a small limit and
    // not with exactly zero.
    EXPECT_LT(Get("NameText").transform().localScale.x, 0.05f) << "the name leaves with the sticker";
    Save("shop_after_reveal_1080x1920.png");
}

// Each moment has its own sound: the buy press, the cut passing its threshold, the reveal; and the
// revealed sticker can be shared and followed to the album.
TEST_F(PacksScene, TheRevealSoundsSharesAndLeadsToTheAlbum) {
    // Installed before the scene opens, so that every effect from the first tap on is recorded.
    // The cast holds because the backend being returned is the one just created here.
    silent = &static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
    ShareSheet::SetPicturesFolder(dataDir() + "/Pictures");
    // A share left over from before would satisfy the check for a shared picture below.
    ShareSheet::ClearLastShared();
    // Until the album scene is built a stand-in shows that the button asks for it.
    if (!SceneRegistry::Has("Album")) {
        SceneRegistry::Register("Album", [](Scene& scene) { scene.Create("AlbumStandIn"); });
        standInAlbum = true;
    }
    OpenScene("Packs", {1080, 1920}, true);
    StepUndrawn(30);
    PacketsManager& shop = Shop();
    ASSERT_TRUE(OnScreenAndPressable("AlbumButton")) << "the shop offers the album";

    Tap(TouchPointOf("BuyButton"));
    EXPECT_EQ(Played("buttonSound"), 1);
    // Waits through the pack's time, a further half second and the scissors' time, so that the
    // scissors have finished fading in before their alpha is read.
    StepUndrawn(static_cast<int>((shop.lockedPackTime + 0.5f + shop.scissorsTime + 0.6f) * 60));
    EXPECT_FALSE(Get("AlbumButton").GetComponent<Button>()->interactable) << "a bought pack cannot be left";
    Image& scissors = *Get("Scissors").GetComponent<Image>();
    EXPECT_GT(scissors.color.a, 0.9f) << "an uncut pack offers the scissors";
    // Checked just before the drag, so the single play counted after it can only come from the
    // cut.
    EXPECT_EQ(Played("openPackSound"), 0);
    DragBarTo(0.9f);
    StepUndrawn(30);
    EXPECT_EQ(Played("openPackSound"), 1);
    EXPECT_LT(scissors.color.a, 0.2f) << "the scissors go once the cut is under way";
    // The two counts are added because the draw's outcome is not known yet: neither sound may have
    // played.
    EXPECT_EQ(Played("newStickerSound") + Played("repeatedStickerSound"), 0)
        << "the sound waits for the sticker";

    StepUndrawn(static_cast<int>(3.4f * 60));
    ASSERT_TRUE(shop.backPack);
    // Together these two lines demand exactly one reveal sound, chosen by whether the sticker was
    // new.
    EXPECT_EQ(Played(shop.wasNew ? "newStickerSound" : "repeatedStickerSound"), 1);
    EXPECT_EQ(Played(shop.wasNew ? "repeatedStickerSound" : "newStickerSound"), 0);
    for (const char* button : {"AlbumButton", "PlayButton", "GoBackButton", "ShareButton"})
        EXPECT_TRUE(OnScreenAndPressable(button)) << button;

    Tap(TouchPointOf("ShareButton"));
    StepUndrawn(10);
    const auto shared = ShareSheet::LastShared();
    ASSERT_TRUE(shared.has_value()) << "the share button shares the screen";
    EXPECT_EQ(shared->subject, "Tarnwhistle");

    Tap(TouchPointOf("AlbumButton"));
    // 240 frames leave time for the scene change that the tap starts.
    StepUndrawn(static_cast<int>(4.0f * 60));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Album");
}

// The glow and the rays must be dark in the shop, full during the reveal, dark again afterwards,
// and able to light up for another pack.
TEST_F(PacksScene, TheRevealedStickerGlowsAndItsLightLeavesWithIt) {
    OpenScene("Packs", {1080, 1920}, true);
    StepUndrawn(30);
    // Both references are kept across two packs, so the lights have to be the same objects reused,
    // not ones made anew for each reveal.
    Image& glow = *Get("RadialGlow").GetComponent<Image>();
    Image& rays = *Get("LightRays").GetComponent<Image>();
    for (Image* light : {&glow, &rays}) EXPECT_EQ(light->color.a, 0.0f) << "no light before a pack is opened";

    RevealAPack();
    Save("reveal-glow.png");
    for (Image* light : {&glow, &rays}) {
        SCOPED_TRACE(light->gameObject().name());
        EXPECT_GT(light->color.a, 0.95f);
        EXPECT_NEAR(light->transform().localScale.x, 1.0f, 0.01f) << "grown to full size";
        EXPECT_TRUE(light->gameObject().activeInHierarchy());
    }

    // The fade is given 61 frames, then judged by a limit of 0.05 instead of exact zero.
    Tap(TouchPointOf("GoBackButton"));
    StepUndrawn(60);
    for (Image* light : {&glow, &rays}) EXPECT_LT(light->color.a, 0.05f) << light->gameObject().name();
    // A second pack lights up again.
    RevealAPack();
    EXPECT_GT(glow.color.a, 0.95f);
}

// With the whole roster collected every pack is a repeat: its own sound, the plain panel, its label.
TEST_F(PacksScene, ARepeatedStickerPlaysItsOwnSoundAndIsLabelledAsARepeat) {
    silent = &static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    // The loop below ends only because each unlock takes the name at the front off the locked
    // list. With that list empty, the next draw can only be a repeat.
    Characters& roster = *Characters::instance;
    while (!roster.LockedCharacters.empty()) roster.ForceUnlockCharacter(roster.LockedCharacters.front());
    RevealAPack();
    EXPECT_FALSE(Shop().wasNew);
    EXPECT_EQ(Played("repeatedStickerSound"), 1);
    EXPECT_EQ(Played("newStickerSound"), 0);
    EXPECT_EQ(GameObject::Find("NewSticker"), nullptr);
    GameObject* repeat = GameObject::Find("RepeatedSticker");
    ASSERT_NE(repeat, nullptr) << "a repeat is labelled as one";
    EXPECT_EQ(repeat->GetComponentInChildren<Text>()->text, "Already in your album");
    // The last trigger sent to the play panel's animator shows which way it was opened.
    EXPECT_EQ(Shop().playPanel->triggerLog().back(), "open");
}

// Play with the drawn sticker, from a launched game: Back pressed while the curtain falls neither
// reopens the shop nor sends the player elsewhere.
TEST_F(PacksScene, PlayWithTheDrawnStickerIgnoresBackOnTheWayToTheMatch) {
    // Starts with the random choice switched on, so that the 0 expected at the end proves that
    // playing with the drawn sticker turned it off.
    Prefs::SetInt("RandomCharacter", 1);
    Prefs::SetInt("TutorialLaunched", 1);  // a player who has played: the menu's packs button is open
    Launch();
    Click(Menu().packs);
    ASSERT_TRUE(StepUntil([] { return InScene("Packs"); }));
    StepSeconds(1.5f);
    RevealAPack();
    PacketsManager& shop = Shop();
    // Copied while the shop still exists: the shop goes away with its scene, and the name is
    // compared once the match is open.
    const std::string drawn = shop.getUnlockedStickerName();
    Tap(TouchPointOf("PlayButton"));
    // Presses Back three times with frames between, to cover several moments of the falling
    // curtain. Each round first makes sure that the shop is still the active scene, or the shop
    // reference would no longer be valid.
    for (int press = 0; press < 3; ++press) {
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Packs") << "the curtain fell too fast to test";
        PressKey(KeyCode::Escape);
        EXPECT_FALSE(shop.buyButton->interactable) << "press " << press;
        EXPECT_FALSE(shop.album->interactable) << "press " << press;
        Step(6);
    }
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
    EXPECT_EQ(Prefs::GetInt("RandomCharacter"), 0);
    EXPECT_EQ(record().SelectedCharacter, drawn);
}

// Runs the same shop steps once for each phone shape listed in the instantiation below.
class PacksSceneShapes : public PacksScene, public ::testing::WithParamInterface<test::PhoneShape> {};

// The shop and the reveal keep their buttons, labels and the sticker on screen and apart on every
// phone shape; the pictures are kept for people to look at.
TEST_P(PacksSceneShapes, ShopAndRevealFitTheScreen) {
    const test::PhoneShape shape = GetParam();
    OpenScene("Packs", shape, true);
    StepUndrawn(30);
    // Compared with an empty list, not just tested for emptiness, so that a failure prints the
    // names of the elements in the way.
    EXPECT_EQ(Crowded({"Title", "HomeButton", "MoneyPlate", "CoinsButton", "PackPreview", "Price",
                       "BuyButton", "AlbumButton"}),
              std::vector<std::string>{});
    Save("shop_" + test::Describe(shape) + ".png");
    RevealAPack();
    EXPECT_EQ(Crowded({"GoBackButton", "ShareButton", "NameText", "PackAnchor", "PlayButton", "AlbumButton"}),
              std::vector<std::string>{});
    // The shape is part of the file name, so the runs do not overwrite each other's pictures.
    Save("reveal_" + test::Describe(shape) + ".png");
}

// Covers widths to heights of 3:4, 3:5, 9:16 and 1:2. The naming function must give each shape a
// distinct name of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Phones, PacksSceneShapes,
                         ::testing::Values(test::PhoneShape{1536, 2048}, test::PhoneShape{1200, 2000},
                                           test::PhoneShape{1080, 1920}, test::PhoneShape{1080, 2160}),
                         [](const auto& info) { return test::Describe(info.param); });

TEST_F(PacksScene, WithTooFewCoinsTheBuyButtonIsGreyAndBuysNothing) {
    // One coin below the price of 100, and set before the scene opens so that the shop starts up
    // with it.
    record().Coins = 99;
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    PacketsManager& shop = Shop();
    ASSERT_EQ(shop.packetPrice, 100);
    EXPECT_FALSE(shop.buyButton->interactable);
    EXPECT_EQ(shop.buyButton->GetComponent<Image>()->sprite, shop.buttonGrey);
    Tap(TouchPointOf("BuyButton"));
    // The tap tries the disabled button; this direct call goes past the button and shows that the
    // shop itself refuses as well.
    shop.BuyPack();
    // Two seconds of frames, so that a purchase begun late would still be noticed.
    Step(120);
    EXPECT_TRUE(shop.isClosedPackNull());
    EXPECT_TRUE(shop.canBack);
    EXPECT_EQ(record().Coins, 99);
}

TEST_F(PacksScene, TheFreeCoinsOfferOffersTheRewardCardAndHoldsBack) {
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    PacketsManager& shop = Shop();
    Tap(TouchPointOf("CoinsButton"));
    Step(40);
    // While the offer is open the shop does not accept Back for itself; the key press below must
    // reach the offer instead.
    EXPECT_FALSE(shop.canBack);
    GameObject* notice = GameObject::Find("NoAdvertNotice");
    EXPECT_EQ(notice, nullptr) << "the house reward card is always ready";
    auto* adverts = shop.GetComponent<AdsPacketsManager>();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(adverts->y);
    EXPECT_TRUE(adverts->y->gameObject().activeInHierarchy());
    EXPECT_TRUE(OnScreenAndPressable("YesButton"));
    PressKey(KeyCode::Escape);  // closes the offer, but must not also leave the scene
    Step(40);
    // Closing the offer has to hand Back over to the shop again, or the player could not leave.
    EXPECT_TRUE(shop.canBack);
    EXPECT_TRUE(shop.backMenu);
}

/// The sticker's name label: where it is, where its entry lands it, and its sizes.
struct NameLayout {
    Vector3 at;
    // The entry animation moves the label to this point, so a resize has to renew it together with
    // the current place; otherwise the next reveal would carry the name to the old spot.
    Vector3 landing;
    int font = 0;
    // The upper limit for best-fit sizing, which can differ between shapes even where the font
    // size does not.
    int largest = 0;
};

// Measures the name label after launches at several shapes, then expects a running scene that is
// resized to arrive at the same values.
class PacksResize : public PacksScene {
protected:
    NameLayout Name() {
        Text& name = *Shop().GetNameText();
        return {name.transform().localPosition, name.GetComponent<AnimatedEntry>()->GetEndPos(), name.fontSize,
                name.resizeTextMaxSize};
    }
    // Positions may differ by half a unit to allow for rounding; the two font sizes must match
    // exactly.
    static void ExpectSameName(const NameLayout& got, const NameLayout& launched, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(got.at.x, launched.at.x, 0.5f);
        EXPECT_NEAR(got.at.y, launched.at.y, 0.5f);
        EXPECT_NEAR(got.landing.x, launched.landing.x, 0.5f);
        EXPECT_NEAR(got.landing.y, launched.landing.y, 0.5f);
        EXPECT_EQ(got.font, launched.font);
        EXPECT_EQ(got.largest, launched.largest);
    }
    NameLayout Launched(test::PhoneShape shape) {
        OpenScene("Packs", shape, false);
        Step(30);
        // Taken by value, as the label it describes is destroyed on the next line.
        const NameLayout launched = Name();
        // Ends this world and sets up a new one by hand, so that one test can hold several
        // launches. References taken before the call are dead afterwards; GoogleTest's own
        // TearDown closes the last world.
        TearDown();
        SetUp();
        return launched;
    }
};

// 4:3 lifts the name and enlarges it, a screen taller than 1:2 lets it grow larger: each shape as its own launch.
TEST_F(PacksResize, TheStickerNameTakesThePlaceALaunchAtTheNewShapeGivesIt) {
    const NameLayout square = Launched({1536, 2048});
    const NameLayout slim = Launched({1080, 2340});
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    const NameLayout tall = Name();
    // Guards against an empty proof: if the shapes gave equal sizes, a resize that did nothing
    // would pass too. The 4:3 launch must differ in font size and the slim one in the largest
    // size.
    ASSERT_NE(tall.font, square.font) << "the shapes differ, or this proves nothing";
    ASSERT_NE(tall.largest, slim.largest);

    engine().SetScreenSize(1536, 2048);
    Step(2);
    ExpectSameName(Name(), square, "resized to 4:3");
    // A reveal after the resize runs the entry animation, which shows that the name really lands
    // at the renewed place.
    RevealAPack();
    ExpectSameName(Name(), square, "revealed after the resize");
    EXPECT_GT(Shop().GetNameText()->transform().localScale.x, 0.95f) << "the name popped in";

    // This resize happens with the name already on screen, so the shown label itself must move,
    // not just its future landing point.
    engine().SetScreenSize(1080, 2340);
    Step(2);
    ExpectSameName(Name(), slim, "resized taller than 1:2 with the name shown");
    engine().SetScreenSize(1080, 1920);
    Step(2);
    // Returning to the first shape must restore the first values, which shows that the adjustments
    // do not add up from one resize to the next.
    ExpectSameName(Name(), tall, "resized back");
}

// With no pack bought and no offer open, Back leaves the shop; the four seconds cover the change
// of scene.
TEST_F(PacksScene, BackInTheShopLeavesForTheMainMenu) {
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    PressKey(KeyCode::Escape);
    StepSeconds(4.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
}

}  // namespace
}  // namespace tw
