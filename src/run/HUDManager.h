#pragma once
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/RewardHandlers.h"

namespace tw {

class Button;
class GameObject;
class Image;
class PickupCue;
class SocialSharePic;
class Text;

/// The match's interface layer: score, stored high score and coins, the time bar, the milestone and
/// new-record banners, the pause menu's buttons, the game-over menu laid out for the screen's aspect
/// ratio and the (never offered) continue panel. The match manager drives it; it keeps no rules.
class HUDManager : public Component {
public:
    /// Set when its scene starts (the last one to start wins).
    static inline Ref<HUDManager> instance;

    Ref<Text> ScoreText;
    Ref<Text> MoneyText;
    Ref<Text> HighScoreText;
    Ref<Text> MatchScore;
    Ref<Text> GameOverText;
    Ref<Image> TimeBar;
    Ref<GameObject> fadeBackground;
    Ref<GameObject> milestone;
    Ref<GameObject> newRecordMilestone;
    /// Rush's mark of height every few points ("25", "50", ...), above the other banners.
    Ref<GameObject> heightMark;
    Ref<GameObject> hiscore;
    Ref<GameObject> fadeBackgroundAd;
    Ref<GameObject> rematchPanel;
    Ref<Button> pause;
    Ref<Button> home;
    Ref<Button> album;
    Ref<Button> continueButton;
    Ref<Button> retry;
    Ref<Button> y;
    Ref<Button> n;
    /// The interface root; its state machine receives "Game_open", "Game_close", "Game_over_…".
    Ref<GameObject> canvas;
    /// Whether showHUD re-enables the pause button.
    bool interactuableParam = false;
    /// The banners' designed colour, remembered at the first showing; (0, 0, 0, 1) until then.
    Color initialMilestoneColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// The match set a new high score.
    bool newHiscore = false;
    /// The coin count-up is running.
    bool increasing = false;
    /// The game-over menu's line on why the match ended, and the coins the match earned ("+N coins").
    Ref<Text> EndReasonText;
    Ref<Text> CoinsEarnedText;
    /// The coin label grows by this share and settles back over `moneyPopSeconds` each time the balance
    /// grows during a match (it only changes its number with reduce motion).
    float moneyPopScale = 0.3f;
    float moneyPopSeconds = 0.25f;
    /// Shown over the match for the moment between a resume and the match moving again.
    Ref<GameObject> readyCue;
    /// The screenshot share button of the game-over menu; told whether the match set a record.
    Ref<SocialSharePic> shareButton;
    /// The new-record banner's text when the language files have none ("newHiScoreText"); its first
    /// line break becomes a space on the banner.
    std::string newHiScoreText = "New\nrecord!";
    /// The glows behind the coin and clock icons, flared by each pickup.
    Ref<PickupCue> coinCue;
    Ref<PickupCue> clockCue;
    /// In the match's last `lowTimeSeconds` the time bar takes `lowTimeColor`, pulsing `lowTimePulseHz`
    /// times a second (held steady with reduced motion).
    float lowTimeSeconds = 3.0f;
    Color lowTimeColor{1.0f, 0.25f, 0.2f, 1.0f};
    float lowTimePulseHz = 2.5f;

    HUDManager();
    void Start() override;
    /// The time bar's fill follows the match manager's BarSize.
    void Update() override;
    void OnDestroy() override;

    void Refresh();
    void Milestone(int reward);
    /// Floats the height `score` up as a mark and chimes, unless the hundred's coin banner chimes already.
    void HeightMark(int score, bool coinBannerToo);
    void newHiScore();
    void setHiScoreColor() {}
    void setMatchScore(bool hiscore, int score);
    /// What the game-over menu says of the match: why it ended (the move the step needed, or the time
    /// bar: a move code) and the coins it earned.
    void setMatchEnd(char16_t cause, int coinsEarned);
    /// The localization key of the line on why a match ended; empty for a cause that is no move.
    static const char* EndReasonKey(char16_t cause);
    /// "Ready…" over the match until the resume lets it move.
    void ShowReadyCue();
    void HideReadyCue();
    void HideHUD(float delay);
    void ShowHUD(float delay, bool pause);
    void ShowGameOverMenu(float delay);
    void TogglePauseMenuButton(bool v);
    void OnGameOverButtons();
    void offAllButtons();
    void ShowGameOverAd(float delayPanel, float delayBackground);
    void HideGameOverAd();
    void UpdateMoney();
    void UpdateHiScore();
    void ActiveHiScore();
    void shareButtonIn(bool hiscore);
    void CoinPicked();
    void ClockPicked();
    /// The time bar shows its low-time warning.
    bool LowTimeShown() const { return m_lowTime; }
    Ref<GameObject> getRematchPanel() const { return rematchPanel; }

    /// The trigger and font size of the game-over menu for a screen of height / width `r`.
    struct GameOverLayout {
        const char* trigger;
        int fontSize;
        /// The score label is resized (else the title).
        bool resizesMatchScore;
    };
    static GameOverLayout LayoutFor(float r);

private:
    void hideHUD();
    void showHUD();
    void showGameOverMenu();
    void showGameOverAdPanel();
    void showGameOverAdBackground();
    /// Places, colours, labels and animates a banner.
    void ShowBanner(GameObject& banner, const std::string& text, float screenHeightShare = 0.375f);
    void CanvasTrigger(const char* trigger);
    Routine increaseMoney();
    /// The text up to the first line break, a space, and the rest; a text without one as it is.
    static std::string OneLine(const std::string& text);
    void UpdateLowTime();

    void UpdateMoneyPop();

    bool m_lowTime = false;
    /// The balance the coin label showed last (-1 before the first), and when it last grew.
    int m_shownMoney = -1;
    float m_popAge = -1.0f;
    /// The bar's own colour, put back when the warning ends.
    Color m_barColor = Color::white();
    /// The between-match advert's close gives the game-over buttons back (before the match shows its
    /// menu). Acts only for the current instance.
    RewardHandlers::Registration m_advertClosed;
};

}  // namespace tw
