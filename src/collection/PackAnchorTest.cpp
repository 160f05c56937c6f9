/*
 * Shifts the label and its own object on each frame while the screen's height to width ratio is
 * below 1.77.
 */
#include "collection/PackAnchorTest.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace tw {

void PackAnchorTest::Start() {
    if (nameText) initialNamePosition = nameText->transform().position();
}

void PackAnchorTest::Update() {
    const float ratio = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, Screen::width()));
    if (ratio >= 1.77f) return;
    const float a = std::fabs((ratio - 1.77f) * offsetSize);
    if (nameText) {
        Vector3 name = nameText->transform().position();
        // Measured from the starting height, so repeated frames don't add up: ratio 1.5 gives a =
        // 1.35 and a lift of 13.5.
        name.y = a * 10.0f + initialNamePosition.y;
        nameText->transform().SetPosition(name);
    }
    Vector3 own = transform().position();
    own.y = a;
    transform().SetPosition(own);
}

}  // namespace tw
