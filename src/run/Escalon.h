#pragma once
#include "engine/Prefab.h"
#include "run/MoveCode.h"

namespace tw {

/// One weighted step kind of the generator's table.
struct Escalon {
    /// The step template to copy for this kind.
    Prefab stepGameobject;
    /// The kind this entry stands for, equal to the template's KeyToPress.
    MoveCode keyToPress = kMoveNone;
    /// Current weight of the kind in the draw.
    float probabilidad = 0.0f;
    /// Weight at or above which a difficulty increase stops raising this entry.
    float probabilidadMaxima = 0.0f;
    /// Weight added per difficulty increase.
    float aumento = 0.0f;
};

}  // namespace tw
