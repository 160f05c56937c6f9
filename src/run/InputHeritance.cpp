#include "run/InputHeritance.h"

#include <algorithm>

#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace tw {

void InputHeritance::Start() { minSwipeDist = SwipeRecognizer::MinSwipeDistFor(Screen::width()); }

void InputHeritance::OnScreenResized() { Start(); }

void InputHeritance::Update() {
    // The interface first: a finger that comes down on a button this frame must be known as the
    // button's before it is read here, whatever order the components update in.
    EventSystem::ProcessOncePerFrame();
    const std::vector<Touch>& touches = Input::touches();
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    // A finger gone without an end (the reader was off when it lifted) frees the reader.
    if (it == touches.end()) {
        fingerId = kNoFinger;
        it = std::find_if(touches.begin(), touches.end(), [](const Touch& t) {
            return t.phase == TouchPhase::Began && !EventSystem::PressTaken(t.fingerId);
        });
        if (it == touches.end()) return;
    }
    const Touch* touch = &*it;
    if (touch->phase == TouchPhase::Began) {
        fingerId = touch->fingerId;
        startTime = Time::time();
        startPos = Vector3(touch->position);
        return;
    }
    if (touch->phase == TouchPhase::Canceled) {
        fingerId = kNoFinger;
        return;
    }
    if (touch->phase != TouchPhase::Ended) return;
    fingerId = kNoFinger;

    endTime = Time::time();
    endPos = Vector3(touch->position);
    swipeDistance = Vector2::Distance(touch->position, Vector2(startPos.x, startPos.y));
    swipeTime = endTime - startTime;
    const SwipeRecognizer recognizer{maxTime, minSwipeDist, Screen::height()};
    switch (recognizer.Recognize({startPos, startTime}, {endPos, endTime})) {
        case Gesture::Tap: Tap(); break;
        case Gesture::SwipeUp: SwipeUp(); break;
        case Gesture::SwipeDown: SwipeDown(); break;
        case Gesture::SwipeLeft: SwipeLeft(); break;
        case Gesture::SwipeRight: SwipeRight(); break;
        case Gesture::None: break;
    }
}

}  // namespace tw
