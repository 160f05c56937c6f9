#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class Button;

/// A yes/no question over a page, asked before something that cannot be taken back at a press (the
/// tutorial started again from the settings). Its object's state machine plays "in" and "out"; the
/// answers answer only once it is in, and the page's buttons behind wait while it is up.
class QuestionPanel : public Component {
public:
    Ref<Button> yes;
    Ref<Button> no;
    /// The page's buttons, locked while the question is up.
    std::vector<Ref<Button>> behind;
    /// Seconds after "in" before the answers answer.
    float answersDelay = 0.35f;

    void Open();
    void Close();
    bool IsOpen() const { return m_open; }
    /// The back key: closes an open question and answers true, else false (the page takes the key).
    bool Back();

private:
    void Fire(const char* trigger);
    Routine unlockAnswers();

    bool m_open = false;
};

}  // namespace tw
