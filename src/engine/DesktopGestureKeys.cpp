#include "engine/DesktopGestureKeys.h"

#include <algorithm>

#include "engine/Screen.h"

namespace tw {

std::optional<DesktopGestureKeys::Gesture> DesktopGestureKeys::GestureFor(KeyCode key) {
    switch (key) {
        case KeyCode::Space:
        case KeyCode::Right: return Gesture::Tap;
        case KeyCode::Up:
        case KeyCode::W: return Gesture::SwipeUp;
        case KeyCode::Down:
        case KeyCode::S: return Gesture::SwipeDown;
        default: return std::nullopt;
    }
}

bool DesktopGestureKeys::OnKeyDown(KeyCode key) {
    std::optional<Gesture> gesture = GestureFor(key);
    if (!gesture) return false;
    Play(*gesture);
    return true;
}

void DesktopGestureKeys::Play(Gesture gesture) {
    if (static_cast<int>(m_waiting.size()) < kMaxWaiting) m_waiting.push_back(gesture);
}

void DesktopGestureKeys::Tick() {
    if (!m_current) {
        if (m_waiting.empty()) return;
        // Mid-screen, where the playfield is and no corner button sits.
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        const float half = h * swipeLength * 0.5f;
        Playing playing{m_waiting.front(), 0, {w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}};
        if (playing.gesture == Gesture::SwipeUp) {
            playing.from.y -= half;
            playing.to.y += half;
        } else if (playing.gesture == Gesture::SwipeDown) {
            playing.from.y += half;
            playing.to.y -= half;
        }
        m_waiting.pop_front();
        m_current = playing;
    }

    Playing& p = *m_current;
    // A tap holds still for as long as a swipe moves: every gesture lifts as many frames after its key
    // as any other, so presses a steady beat apart reach the game a steady beat apart.
    const int moves = std::max(1, swipeMoveFrames);
    if (p.step == 0) {
        Input::QueueTouch(kFingerId, TouchPhase::Began, p.from);
    } else if (p.step <= moves) {
        const float t = static_cast<float>(p.step) / static_cast<float>(moves);
        if (p.gesture != Gesture::Tap) Input::QueueTouch(kFingerId, TouchPhase::Moved, Vector2::Lerp(p.from, p.to, t));
    } else {
        Input::QueueTouch(kFingerId, TouchPhase::Ended, p.to);
        m_current.reset();
        return;
    }
    ++p.step;
}

}  // namespace tw
