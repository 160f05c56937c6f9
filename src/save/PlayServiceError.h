#pragma once
#include <string>

namespace tw {

/// Errors the games service reports; the values are the service's own.
enum class PlayServiceError {
    None = 0,
    TimeOut = 1,
    NotAuthenticated = 2,
    SaveGameNotEnabled = 4,
    CloudSavedNameNotSet = 8,
};

/// The value's name ("TimeOut"), or its number as text when it names none of them.
std::string PlayServiceErrorName(PlayServiceError error);

}  // namespace tw
