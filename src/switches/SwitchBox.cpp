/*
 * Mouse events are swallowed before QCheckBox can act on them, and a count of held presses pairs
 * each release with an earlier press.
 */
#include "switches/SwitchBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qk {

SwitchBox::SwitchBox(const QString& text, std::function<void()> onPress, std::function<void()> onRelease,
                     QWidget* parent)
    : QCheckBox(text, parent), onPress_(std::move(onPress)), onRelease_(std::move(onRelease)) {
    setFocusPolicy(Qt::NoFocus);
}

void SwitchBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Counted before the handler runs, so a release that arrives while the handler is still
    // running finds its press.
    ++pressesHeld_;
    if (onPress_) onPress_();
}

void SwitchBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (pressesHeld_ == 0) return;
    --pressesHeld_;
    if (onRelease_) onRelease_();
}

// The second press of a double click, unless it came as a press already.
void SwitchBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Press, release, double click, release: the count goes 1, 0, 1, 0, so each handler runs
    // twice.
    if (pressesHeld_ == 0)
        mousePressEvent(event);
    else
        event->accept();
}

void SwitchBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void SwitchBox::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void SwitchBox::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

}  // namespace qk
