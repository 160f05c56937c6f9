/*
 * Converts between world units and screen pixels using the camera's position, `orthographicSize`
 * and the screen's size. unitsPerPixel() supplies one scale for both axes, and the two point
 * conversions undo each other around the screen's centre. WorldToScreenPoint divides by that
 * scale, so `orthographicSize` must not be zero.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace tw {

Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    detail::VisitActiveObjects([&](GameObject& object) {
        for (Camera* camera : object.GetComponents<Camera>()) {
            if (!camera->enabled()) continue;
            // Kept as the fallback while the search goes on for a tagged camera.
            if (!first) first = camera;
            if (object.CompareTag("MainCamera")) {
                tagged = camera;
                return true;
            }
        }
        return false;
    });
    return tagged ? tagged : first;
}

float Camera::aspect() const { return Screen::aspect(); }

// Size 5 on a screen 1000 pixels high gives 10 / 1000 = 0.01 units per pixel.
float Camera::unitsPerPixel() const { return 2.0f * orthographicSize / static_cast<float>(Screen::height()); }

RectF Camera::worldView() const {
    const Vector3 centre = transform().position();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return {centre.x - halfWidth, centre.y - halfHeight, halfWidth * 2.0f, halfHeight * 2.0f};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 centre = transform().position();
    const float pixelsPerUnit = 1.0f / unitsPerPixel();
    return {(world.x - centre.x) * pixelsPerUnit + Screen::width() * 0.5f,
            (world.y - centre.y) * pixelsPerUnit + Screen::height() * 0.5f, world.z - centre.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 centre = transform().position();
    const float units = unitsPerPixel();
    return {(screen.x - Screen::width() * 0.5f) * units + centre.x,
            (screen.y - Screen::height() * 0.5f) * units + centre.y, screen.z + centre.z};
}

Vector2 Camera::WorldToPixel(Vector3 world) const {
    const Vector3 screen = WorldToScreenPoint(world);
    // Flips y: on a screen 1000 high, a point 200 above the bottom is 800 below the top.
    return {screen.x, static_cast<float>(Screen::height()) - screen.y};
}

}  // namespace tw
