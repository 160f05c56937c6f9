/*
 * Connects a label on the same object to a text key. Awake finds the label, Start registers it
 * with the manager and fills it, and setText can run again later when the language changes.
 */
#include "words/LocalizedText.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "words/LocalizationManager.h"

namespace tw {

void LocalizedText::Awake() {
    text = PlainTextOf(gameObject());
    if (RichText* rich = GetComponent<RichText>()) {
        if (gameObject().GetComponentInParent<Canvas>())
            proTextGUI = rich;
        else
            proText = rich;
    }
}

void LocalizedText::Start() {
    // With register_ off the label never enters the manager's list through here, so setLanguage
    // does not refresh it.
    if (!register_) return;
    if (LocalizationManager::instance) LocalizationManager::instance->registerLocalizedText(*this);
    setText();
}

void LocalizedText::setText() {
    if (!LocalizationManager::instance) return;
    const std::optional<std::string> found = LocalizationManager::instance->getText(identificador);
    if (!found) return;
    // One label is written at most; a plain Text takes precedence over rich text.
    if (text)
        text->text = *found;
    else if (proTextGUI)
        proTextGUI->text = *found;
    else if (proText)
        proText->text = *found;
}

// Awake sets at most one of the two. The result is null without a RichText, which both setters
// check.
RichText* LocalizedText::RichLabel() const {
    if (proTextGUI) return proTextGUI.get();
    return proText.get();
}

void LocalizedText::setFontAsset(FontStyle font) {
    // The renderer keys its cached layouts by style, so the label is laid out anew with the new face.
    if (RichText* label = RichLabel()) label->fontStyle = font;
}

void LocalizedText::setColor(Color c) {
    if (RichText* label = RichLabel()) label->color = c;
}

}  // namespace tw
