#include "platform/MenuBarKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QShortcut>

namespace platform {

void addMenuBarKey(QMainWindow* window) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    // Held down, it toggles the mode once, as Alt does.
    f10->setAutoRepeat(false);
    QObject::connect(f10, &QShortcut::activated, window, [window] {
        // The menu bar watches its window for Alt: the shortcut check of its
        // press, with Alt as the only modifier, then its release. A key event
        // of Alt reports Alt among its modifiers by itself: it is made with none.
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    });
}

}  // namespace platform
