/*
 * Classifies a touch from its two end samples alone, keeping nothing between touches: the starting
 * height is tested first, then duration and distance, then the dominant axis.
 */
#include "run/SwipeRecognizer.h"

#include <cmath>

namespace tw {

const char* GestureName(Gesture gesture) {
    switch (gesture) {
        case Gesture::None: return "None";
        case Gesture::Tap: return "Tap";
        case Gesture::SwipeUp: return "SwipeUp";
        case Gesture::SwipeDown: return "SwipeDown";
        case Gesture::SwipeLeft: return "SwipeLeft";
        case Gesture::SwipeRight: return "SwipeRight";
    }
    return "?";
}

float SwipeRecognizer::MinSwipeDistFor(int screenWidth) { return static_cast<float>(screenWidth / 20); }

// Both comparisons are strict: for a height of 1000 the band is 25 < y < 975, so a touch at
// exactly 25 is outside.
bool SwipeRecognizer::InBand(float y, int screenHeight) {
    return y > static_cast<float>(screenHeight / 40) && y < static_cast<float>(screenHeight * 39 / 40);
}

Gesture SwipeRecognizer::Recognize(TouchSample begin, TouchSample end) const {
    if (!InBand(begin.position.y, screenHeight)) return Gesture::None;
    const float dx = end.position.x - begin.position.x;
    const float dy = end.position.y - begin.position.y;
    const float swipeDistance = std::sqrt(dx * dx + dy * dy);
    const float swipeTime = end.time - begin.time;
    // Negating the whole condition sends a slow drag, a short move and a NaN alike to a tap.
    if (!(swipeTime < maxTime && swipeDistance > minSwipeDist)) return Gesture::Tap;
    if (std::fabs(dy) > std::fabs(dx)) return dy > 0.0f ? Gesture::SwipeUp : Gesture::SwipeDown;
    if (std::fabs(dy) < std::fabs(dx)) return dx > 0.0f ? Gesture::SwipeRight : Gesture::SwipeLeft;
    return Gesture::None;
}

}  // namespace tw
