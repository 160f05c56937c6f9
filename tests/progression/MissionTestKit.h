/*
 * Builds mission templates and the page that shows them, for use by tests. Templates are composed
 * by value: MakeMission gives a plain one and the two wrappers add a condition to it.
 * MakeMissionPage lays out three slot panels in the active scene and keeps plain pointers to their
 * parts, which it does not own. BuildMissionManager takes the templates and, if given, the page,
 * so a page has to be built first; it then ties manager, slots and buttons together before
 * switching the manager's object on.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "progression/MissionSet.h"

namespace tw::test {

// Descriptions are pushed in this order, so index 3 of a template's Descriptions is its "fr" text.
inline const std::vector<std::string> kLanguageTags{"en", "es", "pt", "fr", "de", "it"};

/// A template whose text in each language is the language tag and its ID ("fr 4"); a character
/// mission's text ends in a colon.
inline Mission MakeMission(int id, MissionType type, int target, bool oneRun = false, int reward = 150) {
    Mission m;
    m.ID = id;
    m.name = "test_" + std::to_string(id);
    for (const std::string& tag : kLanguageTags) m.Descriptions.push_back(tag + " " + std::to_string(id));
    m.reward = reward;
    m.oneRun = oneRun;
    // The counted goal goes in first; WithShape and WithCharacter append behind it, so cond[0]
    // keeps the type and target given here.
    m.cond.push_back({type, target, "", Shape::any});
    return m;
}

// Works on its own copy and returns it, so calls can be nested around MakeMission. The added
// condition has target 0 because the shape, not a count, is what it asks for.
inline Mission WithShape(Mission m, Shape shape) {
    m.cond.push_back({MissionType::shape, 0, "", shape});
    return m;
}

// Lengthens the text in each language, so template 5 reads "fr 5 play as:", and adds the character
// condition with target 0.
inline Mission WithCharacter(Mission m) {
    for (std::string& text : m.Descriptions) text += " play as:";
    m.cond.push_back({MissionType::character, 0, "", Shape::any});
    return m;
}

/// Plain templates 0-2, a circle (3) and a square (4) shape mission and a character mission (5).
inline std::vector<Mission> SmallTemplates() {
    return {MakeMission(0, MissionType::steps, 600),
            MakeMission(1, MissionType::jumps, 20, true),
            MakeMission(2, MissionType::crouch, 50),
            WithShape(MakeMission(3, MissionType::jumps, 50), Shape::circle),
            WithShape(MakeMission(4, MissionType::steps, 300), Shape::square),
            WithCharacter(MakeMission(5, MissionType::steps, 100, true, 190))};
}

/// One slot panel as the missions page lays it out, with its pieces at hand.
struct PanelParts {
    // These stay null until MakePanel fills them; they point at objects the scene holds, so they
    // must not be used once the panel is destroyed.
    MissionSet* set = nullptr;
    Text* description = nullptr;
    Text* reward = nullptr;
    Text* progress = nullptr;
    Image* fill = nullptr;
    GameObject* completed = nullptr;
    GameObject* redeemButton = nullptr;
    Text* amount = nullptr;
};

inline GameObject& Element(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rt = RectTransform::Of(object);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return object;
}

/// A canvas of the reference size with three slot panels stacked down its middle.
struct MissionPage {
    GameObject* canvas = nullptr;
    PanelParts panels[3];
};

inline PanelParts MakePanel(GameObject& canvas, int n) {
    PanelParts p;
    // Slots count from 1, so panels 1, 2 and 3 get y positions 0, -400 and -800; at 300 high that
    // leaves gaps of 100.
    GameObject& panel = Element(canvas, "Mission" + std::to_string(n), {0, 400.0f - 400.0f * n}, {900, 300});
    panel.AddComponent<Image>();
    p.description = &Element(panel, "Description", {-100, 60}, {600, 100}).AddComponent<Text>();
    p.reward = &Element(panel, "Reward", {350, 60}, {150, 80}).AddComponent<Text>();
    p.progress = &Element(panel, "Progress", {-100, -60}, {300, 60}).AddComponent<Text>();
    p.fill = &Element(panel, "Fill", {-100, -110}, {600, 20}).AddComponent<Image>();
    p.completed = &Element(panel, "Completed", {350, -60}, {100, 100});
    p.completed->AddComponent<Image>();
    // Placed on the same spot as the completed mark, so the two overlap when both are active.
    p.redeemButton = &Element(panel, "RedeemButton", {350, -60}, {200, 100});
    p.redeemButton->AddComponent<Image>();
    p.redeemButton->AddComponent<Button>();
    // Coin and amount are children of the button, so they appear and vanish with it.
    Element(*p.redeemButton, "Coin", {-60, 0}, {60, 60}).AddComponent<Image>();
    p.amount = &Element(*p.redeemButton, "Amount", {30, 0}, {120, 80}).AddComponent<Text>();

    // The slot's mm is not set here, since no manager exists yet; BuildMissionManager sets it.
    MissionSet& set = panel.AddComponent<MissionSet>();
    set.missionNumber = n;
    set.description = p.description;
    set.reward = p.reward;
    set.progress = p.progress;
    set.fill = p.fill;
    set.completed = p.completed;
    set.redeemButton = p.redeemButton;
    p.set = &set;
    return p;
}

inline MissionPage MakeMissionPage() {
    MissionPage page;
    page.canvas = &SceneManager::GetActiveScene().Create("Canvas");
    RectTransform::Of(*page.canvas);
    page.canvas->AddComponent<Canvas>();
    for (int n = 1; n <= 3; ++n) page.panels[n - 1] = MakePanel(*page.canvas, n);
    return page;
}

/// The scene object "MissionManager" as a scene builder makes it: data and panels set before it wakes,
/// each panel's redeem button wired to its slot.
inline MissionManager& BuildMissionManager(std::vector<Mission> templates, MissionPage* page = nullptr) {
    GameObject& object = SceneManager::GetActiveScene().Create("MissionManager");
    object.SetActive(false);
    MissionManager& mm = object.AddComponent<MissionManager>();
    mm.missions = std::move(templates);
    // Without a page the manager gets templates but no slots, and no button is wired.
    if (page) {
        // Miss1 to Miss3 are separate fields; this table lets the loop reach slot n at index n -
        // 1.
        Ref<MissionSet>* slots[3] = {&mm.Miss1, &mm.Miss2, &mm.Miss3};
        for (int n = 1; n <= 3; ++n) {
            PanelParts& p = page->panels[n - 1];
            *slots[n - 1] = p.set;
            p.set->mm = &mm;
            // The handler holds a Ref and tests it before use, so a click does nothing once the
            // reference is empty. The slot number is captured by value, so each button redeems its
            // own slot after the loop has ended.
            p.redeemButton->GetComponent<Button>()->onClick.push_back([manager = Ref<MissionManager>(mm), n] {
                if (manager) manager->redeemReward(n);
            });
        }
    }
    object.SetActive(true);
    return mm;
}

}  // namespace tw::test
