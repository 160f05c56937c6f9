#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace tw {

/// The tutorial's pointing finger: puts the finger element at the place of a gesture and fires the
/// gesture's animation on its Animator ("tap", "up", "down"; "end" brings it to rest).
///
/// The numeric settings describe the animations; the scene's finger animations read them.
class FingerScript : public Component {
public:
    /// Local positions of the finger element, in interface units.
    static constexpr Vector3 kTapPos{505.0f, -677.0f, 0.0f};
    static constexpr Vector3 kSwipeUpPos{505.0f, -772.0f, 0.0f};
    static constexpr Vector3 kSwipeDownPos{505.0f, -540.0f, 0.0f};
    /// Every place turns the finger half round about the vertical axis, so that it points the other way.
    static constexpr Vector3 kPlacedRotation{0.0f, 180.0f, 0.0f};

    int nTaps = 3;
    float tapSpeed = 5.0f;
    float tapMaxAngle = 30.0f;
    float tapMinAngle = 5.0f;
    float interTap = 0.3f;
    int nSwipes = 3;
    float swipeSpeed = 65.0f;
    float swipeMaxAngle = 20.0f;
    float swipeMinAngle = 5.0f;
    /// Local heights where a swipe up, respectively down, ends.
    float swipeUpDist = -510.0f;
    float swipeDownDist = -675.0f;
    float interSwipe = 0.3f;
    bool taping = false;
    bool swiping = false;
    /// The element's local y when its scene starts.
    float originalHeight = 0.0f;

    void Start() override;

    void tap();
    void swipeUp();
    void swipeDown();
    void setTapPos();
    void setSwipeUpPos();
    void setSwipeDownPos();
    /// Brings the finger to rest.
    void setNormal();

    /// Where the finger was last put: the animations move it about this point.
    Vector3 place() const { return m_place; }

private:
    void Place(Vector3 position);
    void Fire(std::string_view trigger);

    Vector3 m_place;
    bool m_placed = false;
};

}  // namespace tw
