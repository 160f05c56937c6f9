// The modal panels of the main menu: the exit question, the language chooser, the sign-in offer, the
// missions advert offer and the notice that the missions were already refreshed. Each panel's own
// state machine pops it in on "in" and out on "out"; hidden, it takes no touches.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/FocusScope.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "frontend/FlagImage.h"
#include "frontend/MenuManager.h"
#include "frontend/QuestionPanel.h"
#include "scenes/MainMenuBuilders.h"
#include "words/LocalizedText.h"

namespace tw::main_menu {
namespace {

using namespace kit;

// Closing runs at 0.8 of this, so a panel takes 0.3 seconds to open and 0.24 to close.
constexpr float kPanelSeconds = 0.3f;
constexpr float kShadeAlpha = 0.6f;

/// Hidden (default): shade and card off. "In" switches them on and pops the card in over a
/// darkening shade; "Out" plays it back and ends hidden.
std::shared_ptr<AnimatorController> PanelStates(Image& shadeImage, GameObject& cardObject) {
    // The states run long after this call, so they capture references to the two objects and test
    // them on every use.
    auto controller = std::make_shared<AnimatorController>();
    const Ref<Image> shade = &shadeImage;
    const Ref<GameObject> card = &cardObject;
    // The second argument is a share of the full darkness: 0.5 gives an alpha of 0.6 * 0.5 = 0.3.
    auto show = [shade, card](float cardScale, float shadeShare) {
        if (card) card->transform().localScale = {cardScale, cardScale, 1.0f};
        if (shade) shade->color = Color(0, 0, 0, kShadeAlpha * shadeShare);
    };
    // Only the shade and the card are switched. Switching the root off would also stop the
    // animator on it, and the next "in" would go unheard.
    auto setActive = [shade, card](bool on) {
        if (shade) shade->gameObject().SetActive(on);
        if (card) card->SetActive(on);
    };
    controller->AddState("Hidden").OnEnter([setActive](Animator&) { setActive(false); });
    AnimatorState& in = controller->AddState("In", kPanelSeconds);
    in.OnEnter([setActive](Animator&) { setActive(true); });
    // The card grows from 0.4 to full size, overshooting a little before it settles. The shade
    // runs 1.5 times faster and is fully dark at two thirds of the time, after which the clamp
    // holds it; halfway through, its share is 0.75.
    in.Drive([show](Animator&, float t) { show(0.4f + 0.6f * EaseOutBack(t), std::clamp(t * 1.5f, 0.0f, 1.0f)); });
    // This state switches nothing on. An "out" sent to a hidden panel therefore plays unseen and
    // returns to Hidden.
    AnimatorState& out = controller->AddState("Out", kPanelSeconds * 0.8f);
    out.Drive([show](Animator&, float t) { show(std::max(0.0f, 1.0f - t), 1.0f - t); });
    // Hidden's enter action switches the shade off, which gives touches back to the page.
    controller->AddTransition("Out", "Hidden").OnComplete();
    // Both triggers work from any state, so a panel can be called back while it is still closing.
    controller->AddAnyStateTransition("In").OnTrigger("in");
    controller->AddAnyStateTransition("Out").OnTrigger("out");
    return controller;
}

}  // namespace

PanelParts Panel(GameObject& canvas, const std::string& name, Vector2 size) {
    PanelParts parts;
    parts.root = &Element(canvas, name, Filling());
    Image& shade = Picture(*parts.root, "Shade", Filling(-400), SolidArt(Color::white(), "white"), false);
    shade.color = Color(0, 0, 0, 0);
    shade.raycastTarget = true;  // the page behind takes no touches while a panel is up
    Image& card = Picture(*parts.root, "Card", Centred({0, 0}, size), PanelArt(int(size.x), int(size.y)), false);
    card.raycastTarget = true;
    parts.card = &card.gameObject();
    // While the card is up the focus ring stays on it.
    parts.card->AddComponent<FocusScope>().modal = true;
    parts.root->AddComponent<Animator>().controller = PanelStates(shade, *parts.card);
    shade.gameObject().SetActive(false);
    parts.card->SetActive(false);
    return parts;
}

namespace {

// Long translations shrink from 54 down to 30 to fit the box. The localized text is returned so
// that a caller can reach the component behind it.
Text& Question(GameObject& card, const std::string& key, const std::string& english, float width, float height) {
    Text& text = Label(card, "Question", AlongTop(60, {width, height}), english,
                       {54, FontStyle::Bold, kInk, TextAnchor::MiddleCenter});
    Fitted(text, 30, 54);
    return Localize(text, key);
}

/// The two answers side by side at the card's bottom; locked until the panel is in.
void Answers(GameObject& card, float bottom, Ref<Button>& yes, Ref<Button>& no) {
    yes = &MenuButton(card, "YesButton", {{0.5f, 0}, {0.5f, 0}, {1, 0}, {-20, bottom}, {340, 150}},
                      ButtonColor::green, Icon::play, "yesButton", "Yes", 56);
    no = &MenuButton(card, "NoButton", {{0.5f, 0}, {0.5f, 0}, {0, 0}, {20, bottom}, {340, 150}},
                     ButtonColor::grey, Icon::close, "noButton", "No", 56);
    // A stray Enter must not say yes.
    card.GetComponent<FocusScope>()->firstSelected = no.get();
    yes->interactable = false;
    no->interactable = false;
}

}  // namespace

void BuildPanels(GameObject& canvas, MenuManager& menu) {
    const Ref<MenuManager> m = &menu;

    // The sign-in offer.
    {
        PanelParts p = Panel(canvas, "ConnectPanel", {900, 640});
        menu.connectPanel = p.root;
        Text& text = Question(*p.card, "connectQuestion",
                              "Sign in to the games service to unlock achievements and climb the leaderboard?",
                              780, 340);
        menu.connectPanelText = text.GetComponent<LocalizedText>();
        Answers(*p.card, 50, menu.connectYesButton, menu.connectNoButton);
        Bind(*menu.connectYesButton, WithSound(menu, &MenuManager::logIn));
        Bind(*menu.connectNoButton, WithSound(menu, &MenuManager::notLogIn));
    }
    // The language chooser: one button per language in language-index order, and a close button.
    {
        PanelParts p = Panel(canvas, "LanguagePanel", {940, 1120});
        menu.languagePanel = p.root;
        Text& title = Label(*p.card, "LanguageTitle", AlongTop(50, {820, 110}), "Choose your language",
                            {58, FontStyle::Bold, kRim, TextAnchor::MiddleCenter});
        Fitted(title, 34, 58);
        Localize(title, "languagePanelTitle");
        struct Choice {
            const char* key;
            const char* name;
        };
        constexpr Choice kChoices[] = {
            {"languageNameEnglish", "English"},      {"languageNameSpanish", "Español"},
            {"languageNamePortuguese", "Português"}, {"languageNameFrench", "Français"},
            {"languageNameGerman", "Deutsch"},       {"languageNameItalian", "Italiano"},
        };
        for (int i = 0; i < 6; ++i) {
            const float y = 200.0f + (i / 2) * 200.0f;
            const Place place = i % 2 == 0 ? FromTopLeft(50, y, {400, 160}) : FromTopRight(50, y, {400, 160});
            Button& button = MenuButton(*p.card, std::string("Language") + std::to_string(i), place,
                                        ButtonColor::blue, Icon::play, kChoices[i].key, kChoices[i].name, 50);
            IconOf(button).sprite = SpriteOf(FlagArt(i, 96, 64));
            button.interactable = false;
            menu.languagePanelButtons.push_back(&button);
            Bind(button, [m, i] {
                if (!m) return;
                m->buttonSound();
                m->changeLanguage(i);
                // The language button's flag follows the choice.
                if (m->languageButton)
                    if (GameObject* icon = m->languageButton->gameObject().FindChild("Icon"))
                        if (auto* flag = icon->GetComponent<FlagImage>()) flag->changeFlag(i);
                m->toggleLanguagePanel(false);
            });
        }
        Button& close = RoundButton(*p.card, "LanguageClose", AlongBottom(50, {150, 150}), ButtonColor::grey,
                                    Icon::close);
        close.interactable = false;
        menu.languagePanelButtons.push_back(&close);
        Bind(close, [m] {
            if (!m) return;
            m->buttonSound();
            m->toggleLanguagePanel(false);
        });
    }
    // The missions advert offer.
    {
        PanelParts p = Panel(canvas, "MissionAdPanel", {900, 600});
        menu.missionAdPanel = p.root;
        Question(*p.card, "missionsOfferCard", "Look at your collection card to swap your unfinished missions for new ones?",
                 780, 300);
        Answers(*p.card, 50, menu.adYesButton, menu.adNoButton);
        Bind(*menu.adYesButton, WithSound(menu, &MenuManager::watchMissionAd));
        Bind(*menu.adNoButton, WithSound(menu, &MenuManager::denyWatchMissionAd));
    }
    // The notice that the missions were already refreshed today.
    {
        PanelParts p = Panel(canvas, "RefreshedAdPanel", {900, 600});
        menu.refreshedAdPanel = p.root;
        Question(*p.card, "missionsAlreadyRefreshed",
                 "You have already swapped your missions today. Come back tomorrow!", 780, 300);
        Button& ok = MenuButton(*p.card, "OkButton", AlongBottom(50, {360, 150}), ButtonColor::green, Icon::play,
                                "okButton", "OK", 56);
        ok.interactable = false;
        menu.refreshedYesButton = &ok;
        Bind(ok, [m] {
            if (!m) return;
            m->buttonSound();
            m->toggleAlreadyRefreshedPanel(false);
        });
    }
    // Settings -> Tutorial asks first: the lessons start from the beginning.
    {
        PanelParts p = Panel(canvas, "TutorialQuestion", {900, 560});
        Question(*p.card, "tutorialAgainQuestion", "Play the tutorial again from the start?", 780, 260);
        auto& question = p.root->AddComponent<QuestionPanel>();
        Answers(*p.card, 50, question.yes, question.no);
        question.answersDelay = MenuManager::kPanelButtonsDelay;
        question.behind = menu.SettingsButtons();
        menu.tutorialQuestion = &question;
        const Ref<QuestionPanel> asked = &question;
        Bind(*question.yes, [m, asked] {
            if (!m) return;
            m->buttonSound();
            if (asked) asked->Close();
            m->Tutorial();
        });
        Bind(*question.no, [m, asked] {
            if (!m) return;
            m->buttonSound();
            if (asked) asked->Close();
        });
    }
    // The exit question, over everything else (it may open over the sign-in offer).
    {
        PanelParts p = Panel(canvas, "ExitPanel", {900, 560});
        menu.exitPanel = p.root;
        Question(*p.card, "exitQuestion", "Do you want to leave the game?", 780, 260);
        Answers(*p.card, 50, menu.exitYesButton, menu.exitNoButton);
        Bind(*menu.exitYesButton, WithSound(menu, &MenuManager::exit));
        Bind(*menu.exitNoButton, WithSound(menu, &MenuManager::cancelExitButton));
    }
}

}  // namespace tw::main_menu
