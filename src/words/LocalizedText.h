#pragma once
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RichText.h"
#include "engine/Text.h"

namespace tw {

/// A text label whose text is the localized text of a key (`identificador`). Registered labels are
/// filled when their scene starts and relabelled by LocalizationManager::setLanguage.
class LocalizedText : public Component {
public:
    std::string identificador;
    /// The label kinds on the same object, found at creation. One RichText type draws rich text both
    /// in the interface and in the world; it counts as the interface kind under a Canvas.
    Ref<Text> text;
    Ref<RichText> proTextGUI;
    Ref<RichText> proText;
    /// Register with the manager and fill the label when the scene starts; labels without it are
    /// filled by their owners ("register" is a reserved word in C++).
    bool register_ = true;

    void Awake() override;
    void Start() override;

    /// Writes the text of `identificador` into the first present of text, proTextGUI, proText; leaves
    /// the label as it is when there is no such text.
    void setText();
    /// Sets the key; the label changes at the next setText().
    void setId(const std::string& id) { identificador = id; }
    /// The rich-text label's face (proTextGUI if present, else proText); it is laid out anew with it.
    void setFontAsset(FontStyle font);
    /// The rich-text label's colour (proTextGUI if present, else proText).
    void setColor(Color c);

private:
    RichText* RichLabel() const;
};

}  // namespace tw
