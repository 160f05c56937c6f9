/*
 * Raises the logo from the position noted in Start, not from the current one, so repeated calls do
 * not add up.
 */
#include "frontend/LogoCenterer.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace tw {

void LogoCenterer::Start() {
    initialPosition = transform().localPosition;
    CenterLogo();
}

void LogoCenterer::CenterLogo() {
    const float r = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    if (r < kDesignRatio) {
        const Vector3 p = initialPosition;
        // With r at 1.5 and offsetSize 100, y rises by about 15.
        transform().localPosition = {p.x, p.y - (r - kDesignRatio) * offsetSize, p.z};
    }
}

}  // namespace tw
