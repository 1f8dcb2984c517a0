#include "widgets/PushButton.h"

#include "widgets/HeldKey.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace widgets {
namespace {

bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }
bool pressesButton(const QKeyEvent* event) { return isEnter(event) || event->key() == Qt::Key_Space; }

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
    if (!pressesButton(event)) return QPushButton::keyPressEvent(event);
    if (heldKey::repeats(*event)) return event->accept();
    QKeyEvent space = asSpaceBar(event);
    QPushButton::keyPressEvent(&space);
    event->setAccepted(space.isAccepted());
}

// The click of a key and of the mouse comes with the release; the handler
// runs within it.
void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (!pressesButton(event)) {
        const QScopedValueRollback<bool> clicking(clicking_, true);
        return QPushButton::keyReleaseEvent(event);
    }
    // Not down: the toolkit's button would click nothing either.
    if (!isDown()) return event->ignore();
    event->accept();
    heldKey::onRelease(this, *event, [this, modifiers = event->modifiers()] {
        const QScopedValueRollback<bool> clicking(clicking_, true);
        QKeyEvent space(QEvent::KeyRelease, Qt::Key_Space, modifiers, QStringLiteral(" "));
        QPushButton::keyReleaseEvent(&space);
    });
}

void PushButton::mouseReleaseEvent(QMouseEvent* event) {
    const QScopedValueRollback<bool> clicking(clicking_, true);
    QPushButton::mouseReleaseEvent(event);
}

// The toolkit asks the control it disables, while that control holds the
// focus, to hand the focus on; a true answer leaves it where it is.
bool PushButton::focusNextPrevChild(bool next) {
    if (clicking_ && !isEnabled()) return true;
    return QPushButton::focusNextPrevChild(next);
}

}  // namespace widgets
