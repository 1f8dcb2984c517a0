/*
 * One key list serves both functions, so the keys given to the main window are those taken off a
 * subwindow's actions.
 */
#include "widgets/CloseWindowKey.h"

#include "widgets/HeldKey.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace widgets {
namespace {

const QList<QKeySequence> kCloseWindow{QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)};

}  // namespace

QShortcut* addCloseWindowKeys(QMdiArea* area) {
    return heldKey::shortcut(kCloseWindow, area->window(), [area] {
        // Looked up at each key press; null when no window is active, and a hidden one is not
        // closed.
        QMdiSubWindow* active = area->activeSubWindow();
        if (active && active->isVisible()) active->close();
    });
}

void takeCloseWindowKeysOff(QMdiSubWindow* window) {
    for (QAction* action : window->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        // The action keeps its other shortcuts.
        for (const QKeySequence& key : kCloseWindow) keys.removeAll(key);
        action->setShortcuts(keys);
    }
}

}  // namespace widgets
