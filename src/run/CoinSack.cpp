#include "run/CoinSack.h"

#include "engine/GameObject.h"
#include "run/PlayerController.h"

namespace tw {

void CoinSack::OnTriggerEnter2D(Collider2D& other) {
    if (m_taken || !PlayerController::WithControl(other)) return;
    m_taken = true;
    // Physics drops touches of objects that are being removed: destroying the sack at once would
    // cost the coins inside it whose touches come later in the same step.
    StartRoutine("RemoveAtFrameEnd", RemoveAtFrameEnd());
}

Routine CoinSack::RemoveAtFrameEnd() {
    co_await EndOfFrame{};
    Destroy(gameObject());
}

}  // namespace tw
