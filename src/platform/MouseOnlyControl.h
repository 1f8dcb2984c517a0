#pragma once
// A check box or push button that a window drives from the mouse alone: its
// own handlers run on the press and on the release of any mouse button, and
// the keyboard never changes it.
//
//   auto* box = new platform::MouseOnlyCheckBox(
//       [this, k] { return pressed(k); },   // press: taken or not
//       [this, k] { released(k); },         // release: the box already shows the click
//       parent);
//
// Press: every press of any mouse button over the control (a double click
// counts as a press) runs `onPress` first. It returns whether the control
// takes that press; a refused press changes nothing and gets no release. A
// taken left press then lets the control react as the toolkit's own does (a
// check box goes down, to toggle when released over it); a taken press of
// another button moves nothing by itself.
//
// Release: the release of each button whose press was taken runs `onRelease`,
// after the control has taken the click, so a check box already shows the
// state the click gave it (toggled for a left click released over it, as it
// was for any other button or for a press dragged off). With two buttons held
// at once each press gets its own release, and each release reads the control
// as it stands then, so the last write always carries what the screen shows.
//
// Windows whose rule sets the pressed control itself (ticked whatever the
// click did) do that in `onRelease`; nothing else is needed for "any button
// acts alike".
//
// Keyboard: the control takes no focus and ignores every key, so neither the
// space bar nor a default-button key changes it or runs a handler.
//
// A disabled control gets no mouse events at all; disabling it during a press
// drops that press (no release follows). The press handler must still refuse
// on its own whatever the control must not take: being disabled is only how
// the control looks.

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

namespace platform {

template <class Base>
class MouseOnlyControl : public Base {
public:
    using PressHandler = std::function<bool()>;
    using ReleaseHandler = std::function<void()>;

    MouseOnlyControl(PressHandler onPress, ReleaseHandler onRelease, QWidget* parent = nullptr)
        : Base(parent), onPress_(std::move(onPress)), onRelease_(std::move(onRelease)) {
        this->setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const Qt::MouseButton button = event->button();
        const bool taken = onPress_ && onPress_();
        // Set or cleared on every press, so nothing stale outlives a press
        // whose release never came.
        taken_.setFlag(button, taken);
        if (taken && button == Qt::LeftButton)
            Base::mousePressEvent(event);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const Qt::MouseButton button = event->button();
        const bool taken = taken_.testFlag(button);
        taken_.setFlag(button, false);
        // The toolkit's click (a check box toggles here) comes first.
        if (taken && button == Qt::LeftButton)
            Base::mouseReleaseEvent(event);
        event->accept();
        if (taken && onRelease_) onRelease_();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->ignore(); }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !this->isEnabled()) taken_ = Qt::NoButton;
        Base::changeEvent(event);
    }

private:
    PressHandler onPress_;
    ReleaseHandler onRelease_;
    Qt::MouseButtons taken_ = Qt::NoButton;
};

using MouseOnlyCheckBox = MouseOnlyControl<QCheckBox>;
using MouseOnlyButton = MouseOnlyControl<QPushButton>;

}  // namespace platform
