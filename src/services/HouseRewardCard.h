#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "services/AdvertBackend.h"

namespace tw {

class Button;
class GameObject;
class Image;
class Sprite;
class Text;

/// The game's own full-screen card shown where a rewarded advert would be: the collection's progress
/// (a few stickers still to find and the found count), a countdown, then "Collect". Collecting reports
/// a finished advert; closing it before that reports a skipped one, which pays nothing. While open it
/// takes the keys (Back closes it, Enter or Space collects) and covers the scene's buttons.
class HouseRewardCard : public Component {
public:
    /// A sticker still to find, as the card shows it.
    struct MissingSticker {
        std::shared_ptr<const Sprite> sprite;
        std::string name;
    };
    /// The collection as the card shows it: how many stickers are found of how many, and the first
    /// ones still missing in album order.
    struct CollectionProgress {
        int found = 0;
        int total = 0;
        std::vector<MissingSticker> missing;
    };

    static Ref<HouseRewardCard> instance;

    /// Seconds the card stays up before it can be collected.
    float seconds = 5.0f;

    // Scene data.
    Ref<GameObject> layer;
    std::vector<Ref<Image>> missingStickers;
    std::vector<Ref<Text>> missingNames;
    Ref<GameObject> completeNote;
    Ref<Text> foundText;
    Ref<Text> countdownText;
    /// What holds the countdown (hidden with it when it reaches zero).
    Ref<GameObject> countdownRing;
    /// The line over the countdown: on its way while counting, ready after.
    Ref<Text> waitText;
    Ref<Button> collectButton;
    Ref<Button> closeButton;
    /// The collection's progress when the card opens, with at most `most` missing stickers; nothing
    /// found of nothing while unset. Put by whoever builds the card, which knows the roster.
    std::function<CollectionProgress(std::size_t most)> collectionProgress;
    /// The button sound of a skip (closing the card before the countdown is over).
    std::function<void()> skipSound;
    /// Told how the card ended; the advert manager's completion callback unless a test puts another.
    std::function<void(const std::string& placementId, ShowResult result)> onEnded;

    void Awake() override;
    void Update() override;

    bool IsOpen() const { return !m_placement.empty(); }
    /// Seconds until Collect appears (0 once it is there).
    float SecondsLeft() const { return m_left; }
    /// Shows the card for the advert placement `placementId`.
    void Open(const std::string& placementId);
    /// Collect: closes the card and reports the advert finished (only once the countdown is over).
    void Collect();
    /// Closes the card; before the countdown is over this is a skip.
    void Close();

    /// "{found} / {total}" filled in.
    static std::string FoundLine(const std::string& pattern, int found, int total);

private:
    void Fill();
    void End(ShowResult result);
    void ShowCountdown();

    std::string m_placement;
    float m_left = 0.0f;
    int m_shownSecond = -1;
    /// The card has the input while open.
    InputHold m_input;
};

}  // namespace tw
