#pragma once
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "run/SwipeRecognizer.h"

namespace tw {

/// A reusable touch reader: a touch on the screen becomes a tap or a swipe in one of four directions,
/// handed to handlers that do nothing until a derived component overrides them. Accepts touches from
/// the start.
///
/// A gesture belongs to the finger that began it: every other finger is ignored until that one lifts
/// (the mouse and the desktop keys are fingers of their own). A finger that came down on a button
/// that took its press is the button's, never a gesture.
class InputHeritance : public Component {
public:
    /// Longest duration of a swipe, in seconds (scene data).
    float maxTime = 0.0f;
    /// Shortest travel of a swipe, in pixels; the screen width / 20 once the scene starts.
    float minSwipeDist = 20.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
    float swipeDistance = 0.0f;
    float swipeTime = 0.0f;
    Vector3 startPos;
    Vector3 endPos;
    /// The finger the gesture in progress follows; kNoFinger between gestures.
    int fingerId = kNoFinger;

    static constexpr int kNoFinger = -1;

    void Start() override;
    void Update() override;
    /// A swipe is measured against the new screen's width.
    void OnScreenResized() override;

    virtual void Tap() {}
    virtual void SwipeUp() {}
    virtual void SwipeDown() {}
    virtual void SwipeLeft() {}
    virtual void SwipeRight() {}
};

}  // namespace tw
