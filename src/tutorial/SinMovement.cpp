#include "tutorial/SinMovement.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

namespace tw {

// The local position: an interface element's placement stays in its canvas's units on every screen.
void SinMovement::Start() {
    // An interface element shown for the first time may not have been laid out yet.
    if (auto* element = GetComponent<RectTransform>()) element->Refresh();
    posicionA = transform().localPosition;
    Vector3 along;
    switch (axis) {
        case Axis::X:
            along = {1, 0, 0};
            break;
        case Axis::Y:
            along = {0, 1, 0};
            break;
        case Axis::Z:
            along = {0, 0, 1};
            break;
    }
    posicionB = posicionA + along * altura;
}

void SinMovement::Update() {
    tiempo += Time::deltaTime();
    const float swing = 0.3f * (1.0f - std::cos(tiempo * velocidad * 2.0f * std::numbers::pi_v<float>));
    transform().localPosition = posicionA + (posicionB - posicionA) * swing;
}

}  // namespace tw
