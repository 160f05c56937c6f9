/*
 * Turns raw touch, key and text events, queued at any moment, into one steady picture of the input
 * for each frame. Sample must run once at the start of a frame: it applies a pending release, then
 * works through the queues and puts back what has to wait. The ordinary touch and key readers look
 * empty while a capture is open, whereas the raw ones and the typed text ignore captures.
 */
#include "engine/Input.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/Assert.h"
#include "engine/Engine.h"

namespace tw {

Input& Input::Current() { return Engine::Current().m_input; }

namespace {
// touches() returns a reference, so the empty list shown during a capture has to outlive the call.
const std::vector<Touch> kNoTouches;
}  // namespace

int Input::touchCount() { return static_cast<int>(touches().size()); }

const Touch& Input::GetTouch(int index) {
    const auto& touches = Input::touches();
    // The count comes from touches(), so during a capture no index is valid.
    TW_ASSERT(index >= 0 && index < static_cast<int>(touches.size()), "Input::GetTouch(index) beyond touchCount()");
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    const Input& input = Current();
    return input.m_captured ? kNoTouches : input.m_touches;
}

bool Input::GetKey(KeyCode key) {
    if (Current().m_captured) return false;
    const auto& keys = Current().m_keys;
    // Looked up with find, so asking about a key that was never pressed adds no entry and reads as
    // not held.
    auto it = keys.find(static_cast<int>(key));
    return it != keys.end() && it->second.held;
}

bool Input::GetKeyDown(KeyCode key) {
    if (Current().m_captured) return false;
    return RawKeyDown(key);
}

bool Input::RawKeyDown(KeyCode key) {
    const auto& keys = Current().m_keys;
    auto it = keys.find(static_cast<int>(key));
    return it != keys.end() && it->second.down;
}

const std::vector<KeyCode>& Input::RawKeysDown() { return Current().m_keysDown; }

std::string Input::KeyName(KeyCode key) {
    if (key == KeyCode::None) return {};
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

KeyCode Input::KeyFromName(const std::string& name) {
    if (name.empty()) return KeyCode::None;
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    // An unknown name becomes None, and KeyName turns None into an empty string, so "no key"
    // survives being saved and read back.
    return code == SDLK_UNKNOWN ? KeyCode::None : static_cast<KeyCode>(code);
}

bool Input::GetKeyUp(KeyCode key) {
    if (Current().m_captured) return false;
    const auto& keys = Current().m_keys;
    auto it = keys.find(static_cast<int>(key));
    return it != keys.end() && it->second.up;
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Current().m_touchQueue.push_back(RawTouch{fingerId, phase, position});
}

void Input::QueueKey(KeyCode key, bool down) { Current().m_keyQueue.push_back(RawKey{key, down}); }

// Takes effect at once, in the middle of a frame. Clearing the pending release means that a screen
// opening in the frame another one closes leaves no gap in the capture.
void Input::TakeCapture() {
    ++m_captures;
    m_captured = true;
    m_releasePending = false;
}

void Input::DropCapture() {
    // A release without an open capture is ignored, so the count cannot go below zero.
    if (m_captures == 0) return;
    // With two captures open, the first release just lowers the count to 1; the second marks the
    // release, and m_captured stays true until the next Sample.
    if (--m_captures == 0) m_releasePending = m_captured;
}

void Input::Capture() { Current().TakeCapture(); }

void Input::Release() { Current().DropCapture(); }

void InputHold::Take() {
    if (m_input) return;
    // Remembered so that Release goes to the same Input, which must outlive a hold that is still
    // taken.
    m_input = &Input::Current();
    m_input->TakeCapture();
}

void InputHold::Release() {
    // The pointer is cleared as it is read, so the destructor's Release does nothing after an
    // explicit one.
    if (m_input) std::exchange(m_input, nullptr)->DropCapture();
}

bool Input::captured() { return Current().m_captured; }

const std::vector<Touch>& Input::rawTouches() { return Current().m_touches; }

void Input::Sample() {
    if (m_releasePending) m_captured = false;
    m_releasePending = false;
    SampleTouches();
    SampleKeys();
    // Replaces the previous text even when nothing was typed, so a text is seen for one frame.
    m_typed = std::exchange(m_typedQueue, {});
}

void Input::QueueText(const std::string& utf8) {
    // A runaway source cannot grow the queue without end: a frame takes a line's worth.
    if (Current().m_typedQueue.size() + utf8.size() <= 256) Current().m_typedQueue += utf8;
}

const std::string& Input::TypedText() { return Current().m_typed; }
void Input::SetTextEntry(bool active) { Current().m_textEntry = active; }
bool Input::textEntry() { return Current().m_textEntry; }

void Input::SampleTouches() {
    // Fingers lifted last frame are gone; the others stand still unless an event moves them.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    std::vector<Vector2> previous;
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        // Runs parallel to m_touches from here on: nothing is erased below, and each new touch
        // adds an entry to both.
        previous.push_back(t.position);
    }

    std::deque<RawTouch> later;
    std::vector<int> heldBack;  // fingers whose next events wait for the next frame
    for (const RawTouch& event : m_touchQueue) {
        // Once one event of a finger waits, its later ones must wait too, or they would overtake
        // it.
        if (std::find(heldBack.begin(), heldBack.end(), event.fingerId) != heldBack.end()) {
            later.push_back(event);
            continue;
        }
        auto it = std::find_if(m_touches.begin(), m_touches.end(),
                               [&](const Touch& t) { return t.fingerId == event.fingerId; });
        const bool down = it != m_touches.end();
        // A finger that began, or ended, this frame shows that phase for the whole frame.
        const bool changedThisFrame =
            down && (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended ||
                     it->phase == TouchPhase::Canceled);
        if (changedThisFrame) {
            // Began, Moved and Ended queued together show as Began now; the other two are both
            // applied in the next frame, which shows Ended at the last position.
            heldBack.push_back(event.fingerId);
            later.push_back(event);
            continue;
        }
        switch (event.phase) {
            case TouchPhase::Began:
                // A second Began for a finger already down counts as a move, so no two touches
                // share an id.
                if (down) {
                    it->position = event.position;
                    it->phase = TouchPhase::Moved;
                } else {
                    m_touches.push_back(Touch{event.fingerId, event.position, {}, TouchPhase::Began});
                    // The starting point doubles as the previous position, giving a new touch a
                    // delta of zero.
                    previous.push_back(event.position);
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (down && !(it->position == event.position)) {
                    it->position = event.position;
                    it->phase = TouchPhase::Moved;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (down) {
                    it->position = event.position;
                    it->phase = event.phase;
                }
                break;
        }
    }
    m_touchQueue = std::move(later);
    // Covers all moves of the frame together: from 100 to 110 to 125 gives 25.
    for (size_t i = 0; i < m_touches.size(); ++i) m_touches[i].deltaPosition = m_touches[i].position - previous[i];
}

void Input::SampleKeys() {
    // Only the edges are cleared; held lasts until an opposite event arrives.
    for (auto& [code, state] : m_keys) {
        state.down = false;
        state.up = false;
    }
    m_keysDown.clear();
    std::deque<RawKey> later;
    std::vector<int> changed;
    for (const RawKey& event : m_keyQueue) {
        const int code = static_cast<int>(event.key);
        if (std::find(changed.begin(), changed.end(), code) != changed.end()) {
            later.push_back(event);  // one change per key and frame
            continue;
        }
        KeyState& state = m_keys[code];
        // Repeated downs of a held key end here, without using up the key's one change for this
        // frame.
        if (event.down == state.held) continue;
        state.held = event.down;
        (event.down ? state.down : state.up) = true;
        if (event.down) m_keysDown.push_back(event.key);
        changed.push_back(code);
    }
    // Down, up, down of one key in a single frame is spread over three frames, in that order.
    m_keyQueue = std::move(later);
}

}  // namespace tw
