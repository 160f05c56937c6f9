#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace tw {

/// A mask that slides left across 2.3 screen widths as `progress` (set by animation data) runs from 0
/// to 1, while its content (child 0) holds still. Expects its object to carry the Mask and the content
/// as its first child. Both follow the screen's new shape.
class PageFlip : public Component {
public:
    float distance = 0.0f;
    float initialDistance = 0.0f;
    Ref<GameObject> pageMask;
    Ref<GameObject> pageContainer;
    Vector3 initialPageMaskPos;
    Vector3 initialPageContainerPos;
    float progress = 0.0f;

private:
    /// The mask's and the content's places among the interface elements as built.
    Vector2 m_builtMaskPlace;
    Vector2 m_builtContentPlace;
    void Measure();

    void Start() override;
    void OnScreenResized() override;
    /// After the animators have written `progress`.
    void LateUpdate() override;
};

}  // namespace tw
