/*
 * Opens the board question sheet at most once per launch; while no ServiceScreens instance exists,
 * the attempt is not used up.
 */
#include "services/BoardQuestionPrompt.h"

#include "services/BoardSetup.h"
#include "services/ServiceScreens.h"

namespace tw {

void BoardQuestionPrompt::Start() {
    static bool askedThisRun = false;
    if (askedThisRun || !BoardSetup::ShouldAsk() || !ServiceScreens::instance) return;
    askedThisRun = true;
    ServiceScreens::instance->Show(ServiceScreens::Sheet::boardQuestion);
}

}  // namespace tw
