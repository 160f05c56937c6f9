#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/MatchSetup.h"

namespace tw {

class Button;
class GameObject;
class MenuManager;
class Text;

/// The home page's ways back into the game beside Play: the mode Play plays (one press switches it),
/// the daily climb with today's best and the days in a row, and the daily gift, whose button wears a
/// gold mark while a gift waits and opens its card.
class HomeModes : public Component {
public:
    /// The preference that keeps the mode Play plays (0 classic, 1 Rush).
    static constexpr const char* kModePref = "PlayMode";

    Ref<MenuManager> menu;
    Ref<Text> modeName;
    Ref<Text> dailyBest;
    Ref<Text> dailyRow;
    Ref<GameObject> giftBadge;
    Ref<GameObject> giftPanel;
    Ref<Text> giftDay;
    Ref<Text> giftReward;
    Ref<Button> giftCollect;
    Ref<Button> giftClose;

    void Start() override;
    /// Escape closes an open card.
    void Update() override;

    /// The mode Play plays, from the preference.
    static MatchMode ChosenMode();
    void SwitchMode();
    void Play();
    void PlayDaily();
    void OpenGift();
    void CloseGift();
    /// Pays today's gift and keeps the row, in one save, before the card says "Collected".
    bool CollectGift();
    /// The labels follow the records and the language.
    void Refresh();

private:
    void ShowPanel(GameObject& panel, bool show);
    /// The gift card opened by itself already in this run of the game.
    std::vector<bool> m_pageWas;
};

}  // namespace tw
