/*
 * Shifts the object left of its starting x by an offset taken from a label's character count, and
 * reapplies that x each frame while `update` is set.
 */
#include "frontend/PlaySymbolAdjust.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tw {

namespace {
int CharacterCount(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;  // continuation bytes belong to the character before
    return count;
}
}  // namespace

void PlaySymbolAdjust::Start() {
    // Must come before setUpdated, which subtracts from it; later calls use the same base, so
    // shifts don't add up.
    originalX = transform().position().x;
    setUpdated();
}

void PlaySymbolAdjust::Update() {
    if (!update) return;
    Vector3 p = transform().position();
    p.x = targetX;
    transform().SetPosition(p);
}

void PlaySymbolAdjust::setUpdated() {
    measureDistance();
    targetX = originalX - static_cast<float>(distance);
}

void PlaySymbolAdjust::measureDistance() {
    const int n = t ? CharacterCount(t->text) : 0;
    const int a = adjustValue;
    // With a = 22, 5 characters give 44 + 11 = 55, and 7 give 66 + 11 - 11 = 66.
    distance = a * (n / 2) + (n % 2) * (a / 2) - (a / 2) * (n / 7);
}

}  // namespace tw
