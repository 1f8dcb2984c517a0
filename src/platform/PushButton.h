#pragma once
// The push button a window's user presses with the mouse or the keyboard.
// While it has the focus, Return and the keypad's Enter press it exactly as
// the space bar does: the key going down presses it, and the key coming up
// clicks it. So whatever holds for the space bar holds for them: a press that
// comes while a handler sends or pauses is dropped (BusySection), and the
// release delivered after the handler finds the button not pressed and clicks
// nothing; a button that loses the focus while held is not clicked.
//
// It is never a default button: Enter pressed while another control has the
// focus presses no button.

#include <QPushButton>

class QKeyEvent;

namespace platform {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace platform
