#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace tw {

/// The four ways the focus ring moves.
enum class FocusDirection { Up, Down, Left, Right };

/// A part of the interface (a page, a panel, a pop-up) whose focusable elements the focus ring visits.
/// The ring works in one scope at a time: the modal scope enabled last, else the plain scope enabled
/// last. A scope of the active scene and one of a scene loaded beside it compete the same way, so the
/// page opened last holds the ring.
class FocusScope : public Component {
public:
    /// The element focused when the scope takes the ring; the top-left element when left empty.
    Ref<Component> firstSelected;
    /// A panel or pop-up: while it is open nothing outside it can take the focus.
    bool modal = false;
    /// Elements kept outside the scope's object that belong to it all the same (a row of buttons
    /// shared by two panels).
    std::vector<Ref<GameObject>> alsoInside;
    /// Called when the ring cannot move any further that way (a book turns its page here).
    std::function<void(FocusDirection)> onEdge;
    /// The shoulder buttons or Page Up / Page Down: -1 back, +1 on.
    std::function<void(int)> onPage;
    /// True while something of the scope reads the raw keys itself (a key slot waiting for its new key):
    /// the ring then moves, presses and pages nothing, so that key does one thing only.
    std::function<bool()> holdsKeys;

    /// The scope the ring works in now, or nullptr when none is open.
    static FocusScope* Current();
    /// Active, enabled and at least partly on the screen.
    bool IsOpen() const;

    /// Where the ring was when the scope lost it, so it comes back there.
    Ref<Component> lastFocus;
    /// Order of enabling; later scopes win.
    long long serial() const { return m_serial; }

    void OnEnable() override;
    void OnDestroy() override;
    ~FocusScope() override;

private:
    long long m_serial = 0;
};

}  // namespace tw
