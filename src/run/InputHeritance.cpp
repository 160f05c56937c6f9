#include "run/InputHeritance.h"

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace tw {

void InputHeritance::Start() { minSwipeDist = SwipeRecognizer::MinSwipeDistFor(Screen::width()); }

void InputHeritance::OnScreenResized() { Start(); }

void InputHeritance::Update() {
    if (Input::touchCount() == 0) return;
    const Touch& touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        startTime = Time::time();
        startPos = Vector3(touch.position);
        return;
    }
    if (touch.phase != TouchPhase::Ended) return;

    endTime = Time::time();
    endPos = Vector3(touch.position);
    swipeDistance = Vector2::Distance(touch.position, Vector2(startPos.x, startPos.y));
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
