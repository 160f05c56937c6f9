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
    /// Seconds after the scope comes on the screen during which nothing of it takes a press: no key, no
    /// controller button and no finger. A panel that opens under running fingers or keys (a match's end,
    /// its pause) is then not pressed by the presses meant for what was there before. A key held down
    /// through that time counts only once it was released and pressed again.
    float settleSeconds = 0.0f;
    /// Left and Right walk the elements in reading order (row by row, each row from left to right), from
    /// the end of a row on to the start of the next; past the first or the last one, onEdge.
    bool readingOrder = false;

    /// Open for less than settleSeconds.
    bool Settling() const;
    /// Whether `object` is part of a scope (its own objects or alsoInside) that is open and settling.
    static bool SettlingOver(const GameObject& object);

    /// The scope the ring works in now, or nullptr when none is open.
    static FocusScope* Current();
    /// Active, enabled and at least partly on the screen.
    bool IsOpen() const;

    /// Where the ring was when the scope lost it, so it comes back there.
    Ref<Component> lastFocus;
    /// Order of enabling; later scopes win.
    long long serial() const { return m_serial; }

    void OnEnable() override;
    void OnDisable() override;
    /// Notes when the scope came on the screen.
    void Update() override;
    void OnDestroy() override;
    ~FocusScope() override;

private:
    /// Notes the moment the scope came on the screen (unscaled time), or that it is off it.
    void Track() const;

    long long m_serial = 0;
    mutable float m_openedAt = -1.0f;
};

}  // namespace tw
