/*
 * Clears the material value once; without an image only mat is reset.
 */
#include "frontend/BlurController.h"

#include "engine/GameObject.h"

namespace tw {

void BlurController::Start() {
    rend = GetComponent<Image>();
    mat = 0.0f;
    if (rend) rend->material = mat;
}

}  // namespace tw
