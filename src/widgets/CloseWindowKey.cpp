#include "widgets/CloseWindowKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace widgets {
namespace {

const QKeySequence kCloseWindow(Qt::CTRL | Qt::Key_F4);

// Tells the auto-repeat of a held F4 from a new press. The toolkit marks most
// repeated presses as such, and the shortcut passes them by, but not all of
// them: a windowing system may repeat a held key as a release and a press
// that share one timestamp (X11 does), and the toolkit marks the pair only
// when the press is already queued as it takes the release. A press with the
// timestamp of the key's last release is therefore a repeat too: no hand lets
// go of a key and presses it again within the same millisecond.
class RepeatWatch : public QObject {
public:
    using QObject::QObject;
    // Whether the press of F4 being handled repeats the key without the
    // toolkit's mark.
    bool repeated() const { return repeated_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyRelease) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_F4) return false;
        // A press is checked against shortcuts first, with its timestamp.
        if (type == QEvent::ShortcutOverride)
            repeated_ = key->timestamp() != 0 && key->timestamp() == lastRelease_;
        else
            lastRelease_ = key->timestamp();
        return QObject::eventFilter(receiver, event);
    }

private:
    quint64 lastRelease_ = 0;  // 0: none, or one that came without a time
    bool repeated_ = false;
};

}  // namespace

QShortcut* addCloseWindowKey(QMdiArea* area) {
    auto* key = new QShortcut(kCloseWindow, area->window());
    key->setAutoRepeat(false);
    auto* watch = new RepeatWatch(key);
    QCoreApplication::instance()->installEventFilter(watch);
    QObject::connect(key, &QShortcut::activated, area, [area, watch] {
        if (watch->repeated()) return;
        QMdiSubWindow* active = area->activeSubWindow();
        if (active && active->isVisible()) active->close();
    });
    return key;
}

void leaveCloseWindowKey(QMdiSubWindow* window) {
    for (QAction* action : window->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        keys.removeAll(kCloseWindow);
        action->setShortcuts(keys);
    }
}

}  // namespace widgets
