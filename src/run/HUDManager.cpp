/*
 * Writes a match's numbers, banners and buttons into the scene's interface elements and fires the
 * canvas animator's triggers that open and close the menus. Two paths feed it: Update polls the
 * match manager for the time bar, its low-time warning and the coin pop, while the other changes
 * arrive as calls such as Refresh or setMatchScore. Calls that take a delay go through Invoke to a
 * private method registered by name in the constructor. What such a method needs later, such as
 * interactuableParam or newHiscore, waits in a member until it runs. Scene references are tested
 * before use, so an element that is not set is passed over.
 */
#include "run/HUDManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedTextColor.h"
#include "frontend/AudioManager.h"
#include "frontend/ReduceMotion.h"
#include "run/DestroyInTime.h"
#include "run/GameManager.h"
#include "run/MoveCode.h"
#include "run/PickupCue.h"
#include "run/RematchPanel.h"
#include "save/Counters.h"
#include "save/ProgressManager.h"
#include "services/SocialSharePic.h"
#include "words/LocalizationManager.h"
#include "words/TextOr.h"

namespace tw {

namespace {

// Means "no banner colour remembered yet". Must stay equal to the initial value of
// initialMilestoneColor in the header, or ShowBanner would take that default for a designed colour
// and paint the labels with it.
constexpr Color kUnsetMilestoneColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kBannerScale = 0.5f;

const GameProgress& Record() { return ProgressManager::Instance().progress; }

void SetInteractable(const Ref<Button>& button, bool value) {
    if (button) button->interactable = value;
}

/// A pixel point of the screen (from the bottom-left) in the local space of `object`'s parent, where its
/// localPosition lives. Interface elements have screen pixels as world units, so this is the inverse of
/// the parent's placement.
Vector2 ScreenPointInParent(GameObject& object, Vector2 point) {
    // Without a parent, local and world space are the same, so the pixel point is returned
    // unchanged. A parent that is no interface element goes through its plain transform instead.
    GameObject* parent = object.parent();
    if (!parent) return point;
    if (auto* element = parent->GetComponent<RectTransform>()) return element->ScreenPointToLocal(point);
    return parent->transform().InverseTransformPoint(Vector3(point)).xy();
}

// Reads the leading digits and stops at the first other character: "120" gives 120, "12 x" gives
// 12. Empty, non-numeric or overflowing text leaves the 0 it starts with.
int ShownNumber(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

// Invoke finds its method by string, so these names must be spelled exactly as in the Invoke calls
// below; the compiler does not check the match.
HUDManager::HUDManager() {
    Invokable("hideHUD", [this] { hideHUD(); });
    Invokable("showHUD", [this] { showHUD(); });
    Invokable("showGameOverMenu", [this] { showGameOverMenu(); });
    Invokable("showGameOverAdPanel", [this] { showGameOverAdPanel(); });
    Invokable("showGameOverAdBackground", [this] { showGameOverAdBackground(); });
}

void HUDManager::Start() {
    instance = ref<HUDManager>();
    // The instance test matters when another HUD has started since: this one may still be
    // registered, but must leave the buttons to the newer one.
    m_advertClosed = RewardHandlers::OnBetweenMatchClosed(RewardStep::settle, [this] {
        if (instance == this) OnGameOverButtons();
    });
    // Taken before the low-time warning first tints the bar, because UpdateLowTime puts this
    // colour back when the warning ends.
    if (TimeBar) m_barColor = TimeBar->color;
    // The match manager may have started first and refreshed nobody: show the stored values now.
    Refresh();
}

void HUDManager::OnDestroy() {
    // A HUD started later may already have taken over `instance`; clearing it unconditionally
    // would drop that one.
    if (instance == this) instance.reset();
    m_advertClosed.Drop();
}

void HUDManager::Update() {
    if (TimeBar && GameManager::instance) TimeBar->fillAmount = GameManager::instance->getBarSize();
    UpdateLowTime();
    UpdateMoneyPop();
}

// A negative m_popAge means no pop is running; Refresh sets it to 0 to start one. The extra size
// falls with the square of the time left, so it shrinks fast and settles gently: with 0.3 over
// 0.25 s, at 0.125 s `left` is 0.5 and the scale is 1 + 0.3 * 0.25 = 1.075. Unscaled time keeps it
// going while the game's time is slowed or stopped.
void HUDManager::UpdateMoneyPop() {
    if (!MoneyText || m_popAge < 0.0f) return;
    m_popAge += Time::unscaledDeltaTime();
    // The lower bound on the duration avoids a division by zero when moneyPopSeconds is set to 0.
    const float left = std::max(0.0f, 1.0f - m_popAge / std::max(moneyPopSeconds, 1e-3f));
    const float grow = ReduceMotion::On() ? 0.0f : moneyPopScale * left * left;
    MoneyText->transform().localScale = {1.0f + grow, 1.0f + grow, 1.0f};
    // Goes idle only after the line above has written a scale of exactly 1, so the label is not
    // left slightly enlarged.
    if (left <= 0.0f) m_popAge = -1.0f;
}

// With a 15-second bar and a 3-second limit, the warning holds from 12 seconds used until just
// before 15. An empty bar or a match that has not started does not warn. m_lowTime is updated even
// without a TimeBar, so LowTimeShown does not depend on the image.
void HUDManager::UpdateLowTime() {
    const GameManager* match = GameManager::instance.get();
    const float left = match ? match->maxTime - match->time : 0.0f;
    const bool low = match && match->GameStarted && left > 0.0f && left <= lowTimeSeconds;
    const bool was = m_lowTime;
    m_lowTime = low;
    if (!TimeBar) return;
    if (!low) {
        // The colour is restored only on the frame the warning ends; on other frames without a
        // warning the bar's colour is left alone.
        if (was) TimeBar->color = m_barColor;
        return;
    }
    // Between the warning colour and a lighter one, on real time so a pause does not freeze it half-lit.
    const float wave = 0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * lowTimePulseHz *
                                              static_cast<float>(Time::realtimeAsDouble()));
    // `wave` runs between 0 and 1, so `light` runs from 0 (the plain warning colour) to 0.45 of
    // the way to white: a green of 0.25 rises to 0.25 + 0.75 * 0.45, about 0.59. Alpha stays the
    // bar's own.
    const float light = ReduceMotion::On() ? 0.0f : 0.45f * (1.0f - wave);
    TimeBar->color = Color(lowTimeColor.r + (1.0f - lowTimeColor.r) * light,
                           lowTimeColor.g + (1.0f - lowTimeColor.g) * light,
                           lowTimeColor.b + (1.0f - lowTimeColor.b) * light, m_barColor.a);
}

void HUDManager::CoinPicked() {
    if (coinCue) coinCue->Show();
}

void HUDManager::ClockPicked() {
    if (clockCue) clockCue->Show();
}

void HUDManager::Refresh() {
    const GameManager* match = GameManager::instance.get();
    const GameProgress& record = Record();
    if (ScoreText && match) ScoreText->text = std::to_string(match->getScore());
    // Rush and the daily climb show the best they race, kept apart from the classic one.
    const int best = match && match->rushRules ? match->highScore : record.HighScore;
    if (HighScoreText) HighScoreText->text = "HI: " + std::to_string(best);
    // The balance as the player makes it: the stored coins plus those this match has won so far, each
    // gain popping the label.
    if (MoneyText) {
        const int money = match ? match->getMoney() : record.Coins;
        // The -1 that m_shownMoney starts with keeps the first showing from popping. Afterwards 40
        // to 45 restarts the pop, while an equal or smaller balance only rewrites the number.
        if (m_shownMoney >= 0 && money > m_shownMoney) m_popAge = 0.0f;
        m_shownMoney = money;
        MoneyText->text = std::to_string(money);
    }
    if (TimeBar && match) TimeBar->fillAmount = match->getBarSize();
}

void HUDManager::Milestone(int reward) {
    // Appended rather than concatenated: g++ 12 warns falsely on "+" + std::to_string(...).
    std::string text = "+";
    text += std::to_string(reward);
    if (milestone) ShowBanner(*milestone, text);
    if (AudioManager::instance) AudioManager::instance->triggerMilestoneSound();
}

void HUDManager::newHiScore() {
    if (!newRecordMilestone) return;
    std::optional<std::string> localized;
    if (LocalizationManager::instance) localized = LocalizationManager::instance->getText("newHiScoreText");
    ShowBanner(*newRecordMilestone, OneLine(localized ? *localized : newHiScoreText));
}

// Only the first break is replaced, and a carriage return before it is dropped: "New\r\nrecord!"
// becomes "New record!", but "a\nb\nc" becomes "a b\nc".
std::string HUDManager::OneLine(const std::string& text) {
    const std::size_t lineBreak = text.find('\n');
    if (lineBreak == std::string::npos) return text;
    std::string before = text.substr(0, lineBreak);
    if (!before.empty() && before.back() == '\r') before.pop_back();
    return before + " " + text.substr(lineBreak + 1);
}

void HUDManager::HeightMark(int score, bool coinBannerToo) {
    if (heightMark) ShowBanner(*heightMark, std::to_string(score), 0.6f);
    if (!coinBannerToo && AudioManager::instance) AudioManager::instance->triggerMilestoneSound();
}

// The place is worked out anew at each showing, so it follows the current screen size. The share
// counts from the bottom: on a screen 1920 pixels high the default 0.375 gives 720, and the height
// mark's 0.6 gives 1152.
void HUDManager::ShowBanner(GameObject& banner, const std::string& text, float screenHeightShare) {
    const Vector2 point{static_cast<float>(Screen::width() / 2),
                        std::floor(static_cast<float>(Screen::height()) * screenHeightShare)};
    const Vector2 local = ScreenPointInParent(banner, point);
    Transform& placement = banner.transform();
    placement.localPosition.x = local.x;
    placement.localPosition.y = local.y;
    placement.localScale = {kBannerScale, kBannerScale, 1.0f};

    if (Text* label = banner.GetComponentInChildren<Text>(true)) {
        // The colour tween of an earlier showing has faded the label; both banners share the colour.
        if (initialMilestoneColor == kUnsetMilestoneColor)
            initialMilestoneColor = label->color;
        else
            label->color = initialMilestoneColor;
        label->text = text;
    }

    // Text, colour and place are already set here, so the banner comes up with this showing's
    // content rather than the last one's.
    banner.SetActive(true);
    if (auto* entry = banner.GetComponent<AnimatedEntry>()) entry->StartAnimation();
    if (auto* colour = banner.GetComponentInChildren<AnimatedTextColor>(true)) colour->StartAnimation();
    if (auto* hide = banner.GetComponent<DestroyInTime>()) hide->Init();
}

// The record flag is only kept here; showGameOverMenu hands it to the share button, so this must
// be called before that menu's delay runs out.
void HUDManager::setMatchScore(bool hiscore, int score) {
    newHiscore = hiscore;
    if (MatchScore) MatchScore->text = std::to_string(score);
}

// The causes here and in the kReasons table of setMatchEnd belong together: a new cause needs an
// entry in both to get a line on the menu.
const char* HUDManager::EndReasonKey(char16_t cause) {
    switch (cause) {
        case kMoveJump: return "endNeededJump";
        case kMoveCrouch: return "endNeededCrouch";
        case kMoveWalk: return "endNeededWalk";
        case kMoveTimeOut: return "endOutOfTime";
        default: return "";
    }
}

void HUDManager::setMatchEnd(char16_t cause, int coinsEarned) {
    if (EndReasonText) {
        static constexpr struct {
            char16_t cause;
            const char* english;
        } kReasons[] = {{kMoveJump, "Needed a jump"},
                        {kMoveCrouch, "Needed a crouch"},
                        {kMoveWalk, "Needed a walk"},
                        {kMoveTimeOut, "Out of time"}};
        // Stays empty for a cause outside the table, which also clears the line of an earlier
        // match end.
        std::string line;
        for (const auto& reason : kReasons)
            if (reason.cause == cause) line = TextOr(EndReasonKey(cause), reason.english);
        EndReasonText->text = line;
    }
    if (CoinsEarnedText) {
        std::string text = TextOr("coinsEarned", "+{coins} coins");
        const std::string number = std::to_string(std::max(coinsEarned, 0));
        // The 7 is the length of "{coins}". With the default text, 12 coins give "+12 coins" and a
        // negative count gives "+0 coins"; a text without the placeholder is shown as it is.
        if (const std::size_t at = text.find("{coins}"); at != std::string::npos) text.replace(at, 7, number);
        CoinsEarnedText->text = text;
    }
}

void HUDManager::ShowReadyCue() {
    if (!readyCue) return;
    if (Text* label = readyCue->GetComponentInChildren<Text>(true)) label->text = TextOr("readyCue", "Ready…");
    readyCue->SetActive(true);
}

void HUDManager::HideReadyCue() {
    if (readyCue) readyCue->SetActive(false);
}

// The pause button goes dead at once, not after the delay, so the match cannot be paused through
// it while the close is pending.
void HUDManager::HideHUD(float delay) {
    SetInteractable(pause, false);
    Invoke("hideHUD", delay);
}

void HUDManager::ShowHUD(float delay, bool pauseInteractable) {
    interactuableParam = pauseInteractable;
    Invoke("showHUD", delay);
}

void HUDManager::ShowGameOverMenu(float delay) { Invoke("showGameOverMenu", delay); }

void HUDManager::hideHUD() { CanvasTrigger("Game_close"); }

void HUDManager::showHUD() {
    CanvasTrigger("Game_open");
    // A false parameter leaves the button as it was; it does not disable it.
    if (interactuableParam) SetInteractable(pause, true);
}

// `r` is height over width, and the order of the tests matters: 1.9 must come before 1.77, or the
// tallest screens would get the 16:9 layout. 1920 / 1080 is about 1.78 and gives 16:9, 2160 / 1080
// is 2.0 and gives 18:9, and 5:3 (about 1.67) falls through to the last line.
HUDManager::GameOverLayout HUDManager::LayoutFor(float r) {
    if (r < 1.62f) return {"Game_over_4:3", 160, true};
    if (r >= 1.9f) return {"Game_over_18:9", 140, false};
    if (r >= 1.77f) return {"Game_over_16:9", 120, false};
    return {"Game_over_5:3", 160, true};
}

void HUDManager::showGameOverMenu() {
    if (fadeBackground) fadeBackground->SetActive(true);
    const float r = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    const GameOverLayout layout = LayoutFor(r);
    const Ref<Text>& label = layout.resizesMatchScore ? MatchScore : GameOverText;
    if (label) {
        label->fontSize = layout.fontSize;
        // A label that shrinks long translations to fit grows no larger than the layout's size.
        if (label->resizeTextForBestFit) label->resizeTextMaxSize = layout.fontSize;
    }
    CanvasTrigger(layout.trigger);
    if (shareButton) shareButton->hiscore = newHiscore;
    // `retry` is not enabled here; OnGameOverButtons does that.
    SetInteractable(home, true);
    SetInteractable(album, true);
}

// The pause button is kept opposite to the menu's buttons, so pausing and continuing are not both
// on offer.
void HUDManager::TogglePauseMenuButton(bool v) {
    SetInteractable(continueButton, v);
    SetInteractable(home, v);
    SetInteractable(album, v);
    SetInteractable(pause, !v);
}

void HUDManager::OnGameOverButtons() {
    SetInteractable(home, true);
    SetInteractable(album, true);
    SetInteractable(retry, true);
}

void HUDManager::offAllButtons() {
    SetInteractable(home, false);
    SetInteractable(album, false);
    SetInteractable(retry, false);
    SetInteractable(continueButton, false);
}

// Panel and background run on separate delays, so either may come first; only the pause button
// changes at once.
void HUDManager::ShowGameOverAd(float delayPanel, float delayBackground) {
    SetInteractable(pause, false);
    Invoke("showGameOverAdPanel", delayPanel);
    Invoke("showGameOverAdBackground", delayBackground);
}

void HUDManager::showGameOverAdPanel() {
    if (rematchPanel) {
        rematchPanel->SetActive(true);
        if (auto* countdown = rematchPanel->GetComponent<RematchPanel>()) countdown->SetEnabled(true);
    }
    SetInteractable(y, true);
    SetInteractable(n, true);
}

void HUDManager::showGameOverAdBackground() {
    if (fadeBackgroundAd) fadeBackgroundAd->SetActive(true);
}

void HUDManager::HideGameOverAd() {
    SetInteractable(pause, true);
    SetInteractable(y, false);
    SetInteractable(n, false);
    if (rematchPanel) {
        // The panel's entry animation plays it back out.
        if (auto* entry = rematchPanel->GetComponent<AnimatedEntry>()) entry->StartAnimation();
        if (auto* countdown = rematchPanel->GetComponent<RematchPanel>()) countdown->SetEnabled(false);
    }
    if (fadeBackgroundAd) fadeBackgroundAd->SetActive(false);
}

void HUDManager::UpdateMoney() {
    // A second call during a count-up is ignored; the running routine rereads the stored balance
    // and so reaches the newer goal by itself.
    if (!increasing) StartRoutine("increaseMoney", increaseMoney());
}

// Counts from the number on the label to the stored balance, one step of 2 per frame. The label is
// tested again after each wait, as it may have gone meanwhile.
Routine HUDManager::increaseMoney() {
    increasing = true;
    int shown = MoneyText ? ShownNumber(MoneyText->text) : 0;
    while (MoneyText && shown < Record().Coins) {
        AddTo(shown, 2);
        MoneyText->text = std::to_string(shown);
        co_await NextFrame{};
    }
    // Corrects an overshoot: from 10 to 15 the steps show 12, 14 and 16, then this writes 15. It
    // also brings down a label that started above the stored balance.
    if (MoneyText) MoneyText->text = std::to_string(Record().Coins);
    increasing = false;
}

// Writes the running score as the best without comparing the two, so the caller must know that the
// record is beaten.
void HUDManager::UpdateHiScore() {
    if (HighScoreText && GameManager::instance)
        HighScoreText->text = "HI: " + std::to_string(GameManager::instance->getScore());
}

void HUDManager::ActiveHiScore() {
    if (!hiscore) return;
    hiscore->SetActive(true);
    if (auto* entry = hiscore->GetComponent<AnimatedEntry>()) entry->SetEnabled(true);
}

void HUDManager::shareButtonIn(bool value) {
    if (shareButton) shareButton->hiscore = value;
}

void HUDManager::CanvasTrigger(const char* trigger) {
    if (!canvas) return;
    if (auto* animator = canvas->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace tw
