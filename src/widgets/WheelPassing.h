#pragma once
// A control that leaves the mouse wheel to what stands around it. A wheel
// turned over it goes on to its parents, as over a label or the window's
// background: where the window stands in a scrolling area, the area scrolls.
// The control neither changes nor takes the focus from the wheel; keys and
// clicks act on it as on the toolkit's own control.
//
//   auto* list = new widgets::WheelPassing<QComboBox>(parent);
//   class Fader : public widgets::WheelPassing<QScrollBar> { ... };
//
// Meant for controls whose every change takes effect at once: there a wheel
// turned to scroll the window must change nothing.

#include <QEvent>
#include <QWidget>

namespace widgets {

template <class Base>
class WheelPassing : public Base {
public:
    explicit WheelPassing(QWidget* parent = nullptr) : Base(parent) { dropWheelFocus(); }
    // A bar (a scroll bar, a slider) of the given orientation.
    WheelPassing(Qt::Orientation orientation, QWidget* parent) : Base(orientation, parent) { dropWheelFocus(); }

protected:
    // Some controls (a scroll bar) take the wheel in event() itself, before
    // wheelEvent(): it is passed on here.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            event->ignore();
            return false;
        }
        return Base::event(event);
    }

private:
    // Keeps tab and click focus, where the control has them.
    void dropWheelFocus() {
        constexpr int wheelOnly = Qt::WheelFocus & ~Qt::StrongFocus;
        this->setFocusPolicy(static_cast<Qt::FocusPolicy>(this->focusPolicy() & ~wheelOnly));
    }
};

}  // namespace widgets
