#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace tw {

class GameObject;

/// The desktop games service's own screens, shown over whatever scene is up: the achievements page,
/// the leaderboard and the privacy text, each a full-screen sheet that takes every touch and key of the
/// scene behind it until it is closed (its close button or the back key); and the banner that slides
/// in at the top when an achievement unlocks, while the scene plays on.
class ServiceScreens : public Component {
public:
    enum class Sheet { achievements, leaderboard, privacy, boardQuestion };

    static Ref<ServiceScreens> instance;

    // Scene data.
    /// The root canvas the sheets and the banner are made under (drawn over every scene).
    Ref<GameObject> canvas;
    /// Fills a fresh sheet with its page; the page's close button is the child named "CloseButton".
    std::function<void(GameObject& sheet, Sheet kind)> buildSheet;
    /// Fills a fresh banner for an achievement and places it where it rests.
    std::function<void(GameObject& banner, const std::string& achievementId)> buildBanner;
    /// Seconds the banner takes to slide in (and out), and stays in between; real time, so a pause does
    /// not hold it.
    float bannerSlideSeconds = 0.35f;
    float bannerHoldSeconds = 2.6f;
    /// How far above its resting place the banner starts and ends, in interface units.
    float bannerRise = 260.0f;
    /// How far right of its resting place it starts and ends (a banner that slides in from the side
    /// never passes over what is above it).
    float bannerShift = 0.0f;

    void Awake() override;
    void Update() override;

    void Show(Sheet kind);
    void Close();
    /// Called once when the open sheet closes, however it closes (a sheet's builder may set it).
    std::function<void()> closing;
    bool isOpen() const { return static_cast<bool>(m_sheet); }
    Sheet openKind() const { return m_kind; }
    const Ref<GameObject>& sheet() const { return m_sheet; }

    /// Queues the banner of `achievementId`; banners show one after the other.
    void ShowBanner(const std::string& achievementId);
    const Ref<GameObject>& banner() const { return m_banner; }

private:
    void StartNextBanner();

    Ref<GameObject> m_sheet;
    /// A screen up has the input.
    InputHold m_input;
    Sheet m_kind = Sheet::achievements;
    std::deque<std::string> m_bannerQueue;
    Ref<GameObject> m_banner;
    Vector2 m_bannerRest;
    float m_bannerAge = 0.0f;
};

}  // namespace tw
