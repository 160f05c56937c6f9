#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace tw {

/// The share button's component: hides the listed interface elements, captures the screen as a PNG,
/// hands it with a localized message to the share sheet and shows the elements again.
class SocialSharePic : public Component {
public:
    /// Declared with the game's data; nothing reads it.
    enum class shareScene { packs = 0, game = 1 };

    /// The subject line the share sheet gets.
    static constexpr const char* kSubject = "Tarnwhistle";
    /// The capture's file name in the cache folder; each share replaces the last one.
    static constexpr const char* kFileName = "sharedImg.png";
    /// Seconds between the press and the capture routine.
    static constexpr float kStartDelay = 0.05f;

    std::vector<Ref<Image>> imagesToDisable;
    std::vector<Ref<Text>> textsToDisable;
    std::vector<Ref<Text>> textsToDisableUI;
    std::string hiScoreLocalizationId;
    std::string normalMatchLocalizationId;
    bool hiscore = false;
    std::string message;
    bool isSharing = false;

    /// The localized text of a key. The scene fills it from the localization manager (this library
    /// cannot reach it); until then the key itself is the text.
    std::function<std::string(const std::string&)> lookUpText = [](const std::string& key) { return key; };
    /// Called once the share sheet has the picture (scene data: tells the player where it went).
    std::function<void()> onShared;

    void Awake() override;
    void OnDisable() override;

    void SetHiScore(bool v) { hiscore = v; }
    void ButtonShare();
    void startCorutine();

private:
    Routine ShareScreenshot();
    /// Shows the listed elements again and frees the button.
    void FinishSharing();
    void SetListedEnabled(bool enabled);
};

}  // namespace tw
