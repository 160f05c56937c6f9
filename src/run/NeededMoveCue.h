#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "run/MoveCode.h"

namespace tw {

class GameObject;

/// The symbol of the move a step needed, shown on that step when the match ends there: the figure is
/// thrown off at once, and this says which move the step was waiting for. It pops in and stays until
/// the scene goes.
class NeededMoveCue : public Component {
public:
    /// The symbol's picture, turned for each move: an arrow pointing right is a walk, up a jump, down
    /// a crouch.
    Ref<GameObject> symbol;
    /// Where the symbol stands from the step's position, in world units.
    Vector3 offset{0.0f, 1.4f, 0.0f};
    /// Real-time seconds of the pop in; it lands at once with reduce motion.
    float popSeconds = 0.25f;

    void Awake() override;
    void Update() override;

    /// Shows the symbol of `move` over the step at `stepPosition`; a code that is no move shows nothing.
    void Show(MoveCode move, Vector3 stepPosition);
    bool shown() const { return m_age >= 0.0f; }
    /// The degrees the symbol turns for a move (0 for a walk, 90 for a jump, -90 for a crouch).
    static float TurnFor(MoveCode move);

private:
    float m_age = -1.0f;
};

}  // namespace tw
