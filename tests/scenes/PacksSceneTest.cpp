#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "collection/AdsPacketsManager.h"
#include "collection/PacketCutter.h"
#include "collection/PacketsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Scrollbar.h"
#include "frontend/BoneCurve.h"
#include "progression/Characters.h"
#include "save/ProgressManager.h"
#include "scenes/SceneWorld.h"

namespace tw {
namespace {

class PacksScene : public test::SceneWorld {
protected:
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    PacketsManager& Shop() {
        GameObject* object = GameObject::Find("PacketsManager");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<PacketsManager>();
    }

    /// Steps without drawing (software drawing at phone sizes is slow), then draws one frame.
    void StepUndrawn(int frames) {
        if (renderer) engine().SetRenderer({});
        Step(frames);
        if (renderer) renderer->Install(engine());
        Step();
    }

    void Save(const std::string& file) {
        if (!renderer) return;
        auto folder = std::filesystem::current_path() / "test-output" / "PacksSceneTest";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->SavePng((folder / file).string()));
    }

    /// Drags the cut bar's handle with a finger to `share` of the bar's length.
    void DragBarTo(float share) {
        GameObject* bar = GameObject::Find("CuttingBar");
        ASSERT_NE(bar, nullptr);
        const RectF rect = RectTransform::Of(*bar).screenRect();
        const Vector2 from = TouchPointOf("Handle");
        const float handleWidth = rect.w * 0.2f;
        const float x = rect.x + handleWidth * 0.5f + (rect.w - handleWidth) * share;
        Swipe(from, {x, from.y}, 8);
    }
};

TEST_F(PacksScene, APackIsBoughtCutAlongTheBarAndRevealedOnce) {
    OpenScene("Packs", {1080, 1920}, true);
    StepUndrawn(30);
    PacketsManager& shop = Shop();
    const int coins = record().Coins;
    ASSERT_GE(coins, shop.packetPrice) << "the starting coins buy the first pack";
    const auto unlockedBefore = Characters::instance->UnlockedCharacters.size();

    Tap(TouchPointOf("BuyButton"));
    StepUndrawn(static_cast<int>((shop.lockedPackTime + 0.6f) * 60));
    ASSERT_FALSE(shop.packOpened);
    EXPECT_EQ(record().Coins, coins) << "nothing is paid before the cut";
    Save("closed_pack_1080x1920.png");

    // Back while the pack waits for its cut: ignored.
    PressKey(KeyCode::Escape);
    StepUndrawn(5);
    EXPECT_FALSE(shop.packOpened);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Packs");

    DragBarTo(0.5f);
    StepUndrawn(2);
    PacketCutter& cutter = *shop.GetComponent<PacketCutter>();
    EXPECT_FALSE(cutter.done);
    ASSERT_TRUE(cutter.boneCurve);
    EXPECT_NEAR(cutter.boneCurve->progress, cutter.getCutProgress() * 6.0f, 1e-4f) << "the strip follows the bar";
    EXPECT_GT(cutter.getCutProgress(), 0.3f);
    Save("half_cut_pack_1080x1920.png");

    DragBarTo(0.9f);
    StepUndrawn(30);
    EXPECT_TRUE(shop.packOpened);
    EXPECT_EQ(record().Coins, coins - shop.packetPrice);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);

    StepUndrawn(static_cast<int>(3.4f * 60));
    EXPECT_TRUE(shop.backPack);
    const std::string drawn = shop.getUnlockedStickerName();
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(Characters::instance->isCharacterUnlocked(drawn));
    const auto& saved = *record().UnlockedCharacters;
    EXPECT_NE(std::find(saved.begin(), saved.end(), drawn), saved.end());
    if (Characters::instance->UnlockedCharacters.size() > unlockedBefore) {
        GameObject* badge = GameObject::Find("NewSticker");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->activeInHierarchy());
        Save("new_sticker_1080x1920.png");
    }

    // Back closes the reveal and the shop comes back; nothing more is paid.
    PressKey(KeyCode::Escape);
    StepUndrawn(60);
    EXPECT_FALSE(shop.backPack);
    EXPECT_TRUE(shop.backMenu);
    EXPECT_EQ(record().Coins, coins - shop.packetPrice);
    EXPECT_EQ(GameObject::Find("NewSticker"), nullptr);
}


TEST_F(PacksScene, WithTooFewCoinsTheBuyButtonIsGreyAndBuysNothing) {
    record().Coins = 99;
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    PacketsManager& shop = Shop();
    ASSERT_EQ(shop.packetPrice, 100);
    EXPECT_FALSE(shop.buyButton->interactable);
    EXPECT_EQ(shop.buyButton->GetComponent<Image>()->sprite, shop.buttonGrey);
    Tap(TouchPointOf("BuyButton"));
    shop.BuyPack();
    Step(120);
    EXPECT_TRUE(shop.isClosedPackNull());
    EXPECT_TRUE(shop.canBack);
    EXPECT_EQ(record().Coins, 99);
}

TEST_F(PacksScene, TheFreeCoinsOfferSaysPlainlyThatNoAdvertCanBeShownAndHoldsBack) {
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    PacketsManager& shop = Shop();
    Tap(TouchPointOf("CoinsButton"));
    Step(40);
    EXPECT_FALSE(shop.canBack);
    GameObject* notice = GameObject::Find("NoAdvertNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    auto* adverts = shop.GetComponent<AdsPacketsManager>();
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(adverts->y);
    EXPECT_FALSE(adverts->y->gameObject().activeSelf()) << "no button that does nothing";
    PressKey(KeyCode::Escape);  // closes the offer, but must not also leave the scene
    Step(40);
    EXPECT_TRUE(shop.canBack);
    EXPECT_TRUE(shop.backMenu);
}


TEST_F(PacksScene, BackInTheShopLeavesForTheMainMenu) {
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    PressKey(KeyCode::Escape);
    StepSeconds(4.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
}

}  // namespace
}  // namespace tw
