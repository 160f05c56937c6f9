#pragma once
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace tw {

/// A small bobbing motion for a hint: swings the object from where it was placed towards a point
/// `altura` along `axis` and back, once every 1 / `velocidad` seconds.
class SinMovement : public Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis axis = Axis::Y;
    /// Cycles per second.
    float velocidad = 0.5f;
    float altura = 0.8f;
    Vector3 posicionA;
    Vector3 posicionB;
    /// Seconds run.
    float tiempo = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace tw
