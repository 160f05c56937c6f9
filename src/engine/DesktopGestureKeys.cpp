/*
 * Turns key presses into synthetic touches, so that one press plays out as a whole tap or swipe
 * over several frames. A press is looked up in a key table shared by the whole process, and its
 * gesture joins a short queue in the instance. Each Tick then queues at most one touch event for
 * the gesture in progress, taking the next from the queue when there is none.
 */
#include "engine/DesktopGestureKeys.h"

#include <algorithm>

#include "engine/Screen.h"

namespace tw {

namespace {

constexpr int kGestures = 3;

// Entries are indexed by the Gesture value, so their order and kGestures must match the enum.
std::array<DesktopGestureKeys::KeyPair, kGestures>& KeyTable() {
    static std::array<DesktopGestureKeys::KeyPair, kGestures> table = {
        DesktopGestureKeys::DefaultKeys(DesktopGestureKeys::Gesture::Tap),
        DesktopGestureKeys::DefaultKeys(DesktopGestureKeys::Gesture::SwipeUp),
        DesktopGestureKeys::DefaultKeys(DesktopGestureKeys::Gesture::SwipeDown),
    };
    return table;
}

}  // namespace

DesktopGestureKeys::KeyPair DesktopGestureKeys::DefaultKeys(Gesture gesture) {
    switch (gesture) {
        case Gesture::Tap: return {KeyCode::Space, KeyCode::Right};
        case Gesture::SwipeUp: return {KeyCode::Up, KeyCode::W};
        case Gesture::SwipeDown: return {KeyCode::Down, KeyCode::S};
    }
    return {KeyCode::None, KeyCode::None};
}

void DesktopGestureKeys::SetKeys(Gesture gesture, KeyPair keys) { KeyTable()[static_cast<size_t>(gesture)] = keys; }

DesktopGestureKeys::KeyPair DesktopGestureKeys::KeysOf(Gesture gesture) {
    return KeyTable()[static_cast<size_t>(gesture)];
}

std::optional<DesktopGestureKeys::Gesture> DesktopGestureKeys::GestureFor(KeyCode key) {
    // Without this check, None would match a slot left empty.
    if (key == KeyCode::None) return std::nullopt;
    // A key bound to two gestures plays the one declared first.
    for (int g = 0; g < kGestures; ++g)
        for (KeyCode bound : KeyTable()[static_cast<size_t>(g)])
            if (bound == key) return static_cast<Gesture>(g);
    return std::nullopt;
}

bool DesktopGestureKeys::OnKeyDown(KeyCode key) {
    std::optional<Gesture> gesture = GestureFor(key);
    if (!gesture) return false;
    Play(*gesture);
    // True even when Play dropped the gesture because the queue was full.
    return true;
}

void DesktopGestureKeys::Play(Gesture gesture) {
    // The gesture in progress is not in m_waiting, so one playing and three waiting can coexist.
    if (static_cast<int>(m_waiting.size()) < kMaxWaiting) m_waiting.push_back(gesture);
}

void DesktopGestureKeys::Tick() {
    if (!m_current) {
        if (m_waiting.empty()) return;
        // Mid-screen, where the playfield is and no corner button sits.
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        // Half the swipe lies on each side of the centre: at height 1920 and length 0.2, half is
        // 192 and an upward swipe runs from y 768 to 1152.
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
    // With three moves a gesture takes five ticks: down at step 0, steps 1 to 3, up at step 4.
    if (p.step == 0) {
        Input::QueueTouch(kFingerId, TouchPhase::Began, p.from);
    } else if (p.step <= moves) {
        // t runs 1/3, 2/3, 1, so the last move already reaches the point where the touch lifts.
        const float t = static_cast<float>(p.step) / static_cast<float>(moves);
        if (p.gesture != Gesture::Tap) Input::QueueTouch(kFingerId, TouchPhase::Moved, Vector2::Lerp(p.from, p.to, t));
    } else {
        Input::QueueTouch(kFingerId, TouchPhase::Ended, p.to);
        m_current.reset();
        // The reset ended the life of what p refers to, so the increment below must not run.
        return;
    }
    ++p.step;
}

}  // namespace tw
