/*
 * Pushes a body left when its controller's last stored move is a walk or a jump; a crouch lets it
 * through, as does lacking a controller.
 */
#include "run/ObstaculoRebote.h"

#include "engine/Collider2D.h"
#include "engine/Rigidbody2D.h"
#include "run/PlayerController.h"

namespace tw {

void ObstáculoRebote::OnTriggerEnter2D(Collider2D& other) {
    const PlayerController* pc = PlayerController::Of(other);
    if (!pc) return;
    const MoveCode move = pc->keyPressed;
    if (move != kMoveJump && move != kMoveWalk) return;
    if (Rigidbody2D* body = other.attachedRigidbody()) body->AddImpulse({kPushX, 0.0f});
}

}  // namespace tw
