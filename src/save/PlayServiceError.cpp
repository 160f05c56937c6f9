/*
 * Maps each named error to its literal text through a switch; a number that matches no case, such
 * as 3, comes back as "3".
 */
#include "save/PlayServiceError.h"

namespace tw {

std::string PlayServiceErrorName(PlayServiceError error) {
    switch (error) {
        case PlayServiceError::None: return "None";
        case PlayServiceError::TimeOut: return "TimeOut";
        case PlayServiceError::NotAuthenticated: return "NotAuthenticated";
        case PlayServiceError::SaveGameNotEnabled: return "SaveGameNotEnabled";
        case PlayServiceError::CloudSavedNameNotSet: return "CloudSavedNameNotSet";
    }
    return std::to_string(static_cast<int>(error));
}

}  // namespace tw
