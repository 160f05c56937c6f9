/*
 * Looks up both kinds of label in Awake and fills one in Start: the plain text if present,
 * otherwise the rich text.
 */
#include "frontend/BuildVersionText.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Platform.h"

namespace tw {

void BuildVersionText::Awake() {
    texto = PlainTextOf(gameObject());
    uitexto = GetComponent<RichText>();
}

void BuildVersionText::Start() {
    const std::string label = "Build Version: " + Platform::VersionText();
    if (texto)
        texto->text = label;
    else if (uitexto)
        uitexto->text = label;
}

}  // namespace tw
