#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace tw {

class MissionManager;
struct Mission;

/// The panel of one mission slot: its text in the current language, the progress label and bar, the
/// reward, and the redeem button or done mark. Scene data sets the labels and objects before it wakes.
class MissionSet : public Component {
public:
    /// The slot shown, 1 to 3.
    int missionNumber = 1;
    /// The template shown.
    int ID = 0;
    Ref<Text> description;
    Ref<Text> reward;
    Ref<Text> progress;
    /// The progress bar; its fill amount is the share of the target reached.
    Ref<Image> fill;
    /// The done mark.
    Ref<GameObject> completed;
    /// Its second child holds the label with the reward amount.
    Ref<GameObject> redeemButton;
    /// Found as the scene object named "MissionManager" when not set.
    Ref<MissionManager> mm;

    /// Shows the slot as the record holds it (the argument is not used).
    void LoadInfo(int v = 0);
    /// Sets the description in the current language and, while the slot is not completed, the reward.
    void refreshMission(int n, const Mission* m);
    /// The reward of `m`, or of the template shown when `m` is null.
    int missionReward(const Mission* m = nullptr);
    /// The done state: redeem button and reward label hidden, done mark shown.
    void redeem();

private:
    /// A slot without a template: nothing to show but the frame.
    void ShowEmpty();
};

}  // namespace tw
