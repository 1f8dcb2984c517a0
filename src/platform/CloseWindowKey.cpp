/*
 * Ctrl+F4 closes the active subwindow through one shortcut on the area's top-level window.
 * Subwindows must give the key up, because Qt raises activatedAmbiguously instead of activated
 * when two enabled shortcuts match.
 */
#include "platform/CloseWindowKey.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace platform {
namespace {

const QKeySequence kCloseWindow(Qt::CTRL | Qt::Key_F4);

}  // namespace

void addCloseWindowKey(QMdiArea* area) {
    // The top-level window is looked up once, here, so the area must already be placed in it.
    auto* key = new QShortcut(kCloseWindow, area->window());
    key->setAutoRepeat(false);
    QObject::connect(key, &QShortcut::activated, area, [area] {
        QMdiSubWindow* active = area->activeSubWindow();
        if (active && active->isVisible()) active->close();
    });
}

void leaveCloseWindowKey(QMdiSubWindow* window) {
    for (QAction* action : window->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(kCloseWindow) > 0) action->setShortcuts(keys);
    }
}

}  // namespace platform
