#include "widgets/PushButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace widgets {
namespace {

bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// The space bar's event in place of `event`, with its modifiers and repeat.
QKeyEvent asSpaceBar(const QKeyEvent* event) {
    return QKeyEvent(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "), event->isAutoRepeat(),
                     event->count());
}

// Sets `flag` for as long as it lasts, back to what it was after.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Raised() { flag_ = was_; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
    bool was_;
};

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

// The click of a key and of the mouse comes with the release; the handler
// runs within it.
void PushButton::keyReleaseEvent(QKeyEvent* event) {
    const Raised clicking(clicking_);
    if (!isEnter(event)) return QPushButton::keyReleaseEvent(event);
    QKeyEvent space = asSpaceBar(event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}

void PushButton::mouseReleaseEvent(QMouseEvent* event) {
    const Raised clicking(clicking_);
    QPushButton::mouseReleaseEvent(event);
}

// The toolkit asks the control it disables, while that control holds the
// focus, to hand the focus on; a true answer leaves it where it is.
bool PushButton::focusNextPrevChild(bool next) {
    if (clicking_ && !isEnabled()) return true;
    return QPushButton::focusNextPrevChild(next);
}

}  // namespace widgets
