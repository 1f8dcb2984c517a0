#pragma once
// A check box or push button whose own handlers run when it is pressed and
// released, by any mouse button or by the space bar while it has the focus.
//
//   auto* box = new widgets::PressCheckBox(
//       [this, k] { return pressed(k); },   // press: taken or not
//       [this, k] { released(k); },         // release: the box already shows the click
//       parent);
//
// Press: every press of any mouse button over the control (a double click
// counts as a press), and the space bar going down while the control has the
// focus, runs `onPress` first. It returns whether the control takes that
// press; a refused press changes nothing and gets no release. A taken left
// press or space bar then lets the control react as the toolkit's own does (a
// check box goes down, to toggle when released); a taken press of another
// mouse button moves nothing by itself.
//
// Release: the release of each mouse button and of the space bar whose press
// was taken runs `onRelease`, after the control has taken the click, so a
// check box already shows the state the click gave it (toggled for a left
// click released over it or for the space bar, as it was for any other button
// or for a press dragged off). With two buttons held at once each press gets
// its own release, and each release reads the control as it stands then, so
// the last write always carries what the screen shows.
//
// Windows whose rule sets the pressed control itself (ticked whatever the
// click did) do that in `onRelease`; nothing else is needed for "any button
// acts alike".
//
// Keyboard: the control takes the focus by Tab and by a click, and shows it
// steadily with a frame in the highlight colour over the edge of a check
// box's indicator or of a button's face; without the focus it looks as the
// style draws it. The space bar acts as a left click, and no other key
// presses the control: Return and Enter go on to the window, as does the
// select key, for which the toolkit's control would go down. The space bar
// keeps the held-key rule (HeldKey) and the busy rule (BusySection); a press
// that either sets aside was never taken, so its release does nothing. Other
// keys act as on the toolkit's control: the arrows move the focus, and Escape
// lets a held press up, so that the key's release runs `onRelease` without a
// click.
//
// A taken space bar press gets its release once, whatever comes between. When
// the key's release cannot reach the control any more (the focus moves on
// while the key is held, a box or a menu takes the keyboard, the control is
// hidden or disabled: each takes the focus from it first), the press ends
// there as one dragged off: the control goes up without a click and
// `onRelease` runs once the handler running then has finished (ModalGuard);
// the key's own release, wherever it lands later, does nothing more, also
// where it came first and HeldKey still waited to tell it real.
//
// A disabled control gets no mouse events at all; disabling it during a mouse
// press drops that press (no release follows). The press handler must still
// refuse on its own whatever the control must not take: being disabled is
// only how the control looks.

#include "widgets/FocusFrame.h"
#include "widgets/HeldKey.h"
#include "platform/ModalGuard.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>
#include <type_traits>

namespace widgets {

template <class Base>
class PressControl : public Base {
public:
    using PressHandler = std::function<bool()>;
    using ReleaseHandler = std::function<void()>;

    PressControl(PressHandler onPress, ReleaseHandler onRelease, QWidget* parent = nullptr)
        : Base(parent), onPress_(std::move(onPress)), onRelease_(std::move(onRelease)) {
        this->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const Qt::MouseButton button = event->button();
        const bool taken = onPress_ && onPress_();
        // Set or cleared on every press, so nothing stale outlives a press
        // whose release never came.
        takenButtons_.setFlag(button, taken);
        if (taken && button == Qt::LeftButton)
            Base::mousePressEvent(event);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const Qt::MouseButton button = event->button();
        const bool taken = takenButtons_.testFlag(button);
        takenButtons_.setFlag(button, false);
        // The toolkit's click (a check box toggles here) comes first.
        if (taken && button == Qt::LeftButton)
            Base::mouseReleaseEvent(event);
        event->accept();
        if (taken && onRelease_) onRelease_();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Space: {
                event->accept();
                if (heldKey::repeats(*event)) return;
                if (!(onPress_ && onPress_())) return;
                spacePressTaken_ = true;
                // Down, to toggle when the key comes up.
                Base::keyPressEvent(event);
                return;
            }
            case Qt::Key_Select:
                // The toolkit's control would go down for it as for the space bar.
                event->ignore();
                return;
            default:
                Base::keyPressEvent(event);
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Space:
                event->accept();
                if (!spacePressTaken_) return;
                heldKey::onRelease(this, *event, [this] {
                    // Ended meanwhile, as one dragged off.
                    if (!spacePressTaken_) return;
                    spacePressTaken_ = false;
                    // The toolkit's click, unless the press was let up meanwhile.
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                    Base::keyReleaseEvent(&release);
                    if (onRelease_) onRelease_();
                });
                return;
            case Qt::Key_Select:
                event->ignore();
                return;
            default:
                Base::keyReleaseEvent(event);
        }
    }

    void focusOutEvent(QFocusEvent* event) override {
        Base::focusOutEvent(event);
        if (!spacePressTaken_) return;
        spacePressTaken_ = false;
        // Up without a click: the toolkit leaves it down when a menu pops up.
        this->setDown(false);
        if (onRelease_) platform::ModalGuard::defer(this, onRelease_);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !this->isEnabled()) takenButtons_ = Qt::NoButton;
        Base::changeEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        Base::paintEvent(event);
        if (!this->hasFocus()) return;
        // The style marks the focus with a thin outline in a shade of the
        // highlight colour: too faint on a box or button a dozen pixels wide.
        // A frame in the highlight colour goes over the edge of the indicator
        // (a check box) or of the face (a button).
        QRect r = this->rect();
        if constexpr (std::is_base_of_v<QCheckBox, Base>) {
            QStyleOptionButton option;
            this->initStyleOption(&option);
            r = this->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this) & r;
        }
        QPainter painter(this);
        paintFocusFrame(painter, r, this->palette().color(QPalette::Highlight));
    }

private:
    PressHandler onPress_;
    ReleaseHandler onRelease_;
    Qt::MouseButtons takenButtons_ = Qt::NoButton;
    bool spacePressTaken_ = false;
};

using PressCheckBox = PressControl<QCheckBox>;
using PressButton = PressControl<QPushButton>;

}  // namespace widgets
