/*
 * On waking, swaps the text id of the LocalizedText beside it while the TutorialLaunched
 * preference is zero, or logs a warning if none is there.
 */
#include "tutorial/CheckInitialTutorial.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "words/LocalizedText.h"

namespace tw {

void CheckInitialTutorial::Awake() {
    if (Prefs::GetInt("TutorialLaunched") != 0) return;
    if (auto* label = GetComponent<LocalizedText>())
        label->identificador = localizationId;
    else
        Log::Warning("CheckInitialTutorial on \"" + gameObject().name() + "\" finds no LocalizedText");
}

}  // namespace tw
