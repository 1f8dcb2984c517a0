#include "app/FormFrame.h"

#include "forms/ChildForm.h"
#include "platform/BusySection.h"
#include "platform/ModalGuard.h"
#include "widgets/CloseWindowKey.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <utility>

namespace qk {

FormFrame::FormFrame(std::function<void(ChildForm*)> onClosing) : onClosing_(std::move(onClosing)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The Close of the window menu is the entry that the toolkit connects to
    // the frame's close, whatever keys the platform binds to it (it may bind
    // none). Taking that connection down is the one way to ask for it: it is
    // made again at once.
    for (QAction* action : systemMenu()->actions()) {
        if (!disconnect(action, SIGNAL(triggered(bool)), this, SLOT(close()))) continue;
        connect(action, SIGNAL(triggered(bool)), this, SLOT(close()));
        closeCommand_ = action;
    }
    // The keys that close a window are the main window's: they close
    // whichever window is active.
    widgets::takeCloseWindowKeysOff(this);
}

bool FormFrame::closeBoxAt(QPoint at) const {
    QStyleOptionTitleBar bar;
    bar.initFrom(this);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = windowFlags();
    bar.titleBarState = windowState();
    const int border = style()->styleHint(QStyle::SH_TitleBar_NoBorder, &bar, this) ? 0 : 4;
    bar.rect = QRect(border, border, width() - 2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, this));
    return style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, at, this) == QStyle::SC_TitleBarCloseButton;
}

void FormFrame::closeEvent(QCloseEvent* event) {
    // Asked while a handler sends or pauses, the window closes once that
    // handler has finished: a write sequence ends first, a read-back stops
    // between two replies.
    if (platform::BusySection::running()) {
        event->ignore();
        platform::ModalGuard::defer(this, kDeferredCloseKey, [this] { close(); });
        return;
    }
    if (auto* form = qobject_cast<ChildForm*>(widget())) onClosing_(form);
    QMdiSubWindow::closeEvent(event);
}

void FormFrame::hideEvent(QHideEvent* event) {
    QMdiSubWindow::hideEvent(event);
    refitArea();
}

void FormFrame::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    refitArea();
}

void FormFrame::refitArea() {
    QMdiArea* area = mdiArea();
    if (!area) return;
    QWidget* view = area->viewport();
    QResizeEvent sameSize(view->size(), view->size());
    QCoreApplication::sendEvent(view, &sameSize);
}

}  // namespace qk
