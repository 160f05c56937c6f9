#pragma once
#include <string>

#include "engine/Component.h"
#include "save/PlayServiceError.h"

namespace tw {

/// A developer panel for trying the games service and saving by hand; its actions are meant for
/// buttons. It keeps its lines in `debugText` (the panel's label shows that text).
class CloudTest : public Component {
public:
    static Ref<CloudTest> Instance;

    std::string debugText;

    void Awake() override;

    void ClearText();
    /// Appends a line to the panel and logs it.
    void AddText(const std::string& text);
    void Login();
    void Logout();
    void Save();
    // There is no cloud storage: these are buttons without an effect.
    void SaveToCloud() {}
    void Load() {}
    void ShowSelectUI() {}
    void ErrorCallback(PlayServiceError error);
};

}  // namespace tw
