#pragma once
#include <ostream>

#include "engine/Vector3.h"

namespace tw {

/// What one touch, from where it began to where it ended, amounts to.
enum class Gesture {
    None,  ///< began outside the band, or a quick swipe exactly as wide as it is tall
    Tap,
    SwipeUp,
    SwipeDown,
    SwipeLeft,
    SwipeRight
};

/// For test and log output.
const char* GestureName(Gesture gesture);
inline void PrintTo(Gesture gesture, std::ostream* os) { *os << GestureName(gesture); }

/// One end of a touch: where it was (pixels from the bottom-left, z = 0) and when (seconds).
struct TouchSample {
    Vector3 position;
    float time = 0.0f;
};

/// The rules that turn the begin and end of a touch into a gesture, shared by every touch reader of
/// the match so that they live in one place.
///
/// A touch that began in the lowest or highest fortieth of the screen is nothing. Otherwise it is a
/// swipe when it lasted less than `maxTime` and travelled more than `minSwipeDist`, else a tap. A
/// swipe goes up or down when mainly vertical, left or right when mainly horizontal.
struct SwipeRecognizer {
    /// Longest duration of a swipe, in seconds.
    float maxTime = 0.0f;
    /// Shortest travel of a swipe, in pixels.
    float minSwipeDist = 20.0f;
    /// Screen height in pixels, for the band.
    int screenHeight = 0;

    /// The screen width divided by 20 in whole pixels.
    static float MinSwipeDistFor(int screenWidth);
    /// Whether a touch beginning at height `y` is inside the band that leaves out the bottom and top
    /// fortieths (both bounds in integer division).
    static bool InBand(float y, int screenHeight);

    Gesture Recognize(TouchSample begin, TouchSample end) const;
};

}  // namespace tw
