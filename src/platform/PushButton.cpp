#include "platform/PushButton.h"

#include <QKeyEvent>

namespace platform {
namespace {

bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// The space bar's event in place of `event`, with its modifiers and repeat.
QKeyEvent asSpaceBar(const QKeyEvent* event) {
    return QKeyEvent(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "), event->isAutoRepeat(),
                     event->count());
}

}  // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Not a default button even in a dialog, where Enter pressed on another
    // control would click it.
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (!isEnter(event)) return QPushButton::keyPressEvent(event);
    QKeyEvent space = asSpaceBar(event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (!isEnter(event)) return QPushButton::keyReleaseEvent(event);
    QKeyEvent space = asSpaceBar(event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

}  // namespace platform
