#pragma once
// The push button a window's user presses with the mouse or the keyboard.
// While it has the focus, Return and the keypad's Enter press it exactly as
// the space bar does: the key going down presses it, and the key coming up
// clicks it, under the busy rule (BusySection) and the held-key rule (HeldKey)
// alike; a button that loses the focus while held is not clicked.
//
// It is never a default button: Enter pressed while another control has the
// focus presses no button.
//
// A button whose own click disables it while it holds the focus (while the
// work it starts runs, or while it waits for an answer) keeps the focus while
// disabled, so it holds it again once it is enabled again: Return presses it
// a second time without the user first looking for it with Tab. The toolkit
// would hand the focus on to the next control as the button is disabled; the
// button keeps it instead. Whatever takes the focus meanwhile has it: a click
// on another control, or the window hidden or closed. Disabled otherwise, by
// another control or by what the program receives, it passes the focus on as
// any control does.

#include <QPushButton>

class QKeyEvent;
class QMouseEvent;

namespace widgets {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // True while a release of the user's clicks the button and its handler runs.
    bool clicking_ = false;
};

}  // namespace widgets
