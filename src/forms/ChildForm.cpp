#include "forms/ChildForm.h"

#include "forms/Pictures.h"
#include "widgets/Layout.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qk {

ChildForm::ChildForm(QWidget* parent) : QWidget(parent) {}

void ChildForm::setOwnMenuItemEnabled(bool enabled) {
    if (ownMenuItem_) ownMenuItem_->setEnabled(enabled);
}

QWidget* ChildForm::frame() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

const QWidget* ChildForm::frame() const {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void ChildForm::hideForm() {
    hidItself_ = true;
    QWidget* own = frame();
    QWidget* focus = QApplication::focusWidget();
    const bool heldFocus = focus && (focus == own || own->isAncestorOf(focus));
    own->hide();
    // A window out of sight takes no keys, as a closed one: the toolkit only
    // looks for the next control within the hidden window, and may leave the
    // focus there.
    if (heldFocus) focusWhatIsInSight();
}

void ChildForm::focusWhatIsInSight() {
    auto* own = qobject_cast<QMdiSubWindow*>(frame());
    QMdiArea* area = own ? own->mdiArea() : nullptr;
    if (!area) return;  // a window standing alone leaves with its focus
    // As when a window closes: the window in sight that was active last becomes
    // the active one, with the focus where it had it.
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (!(*it)->isVisible()) continue;  // this window among them, hidden now
        area->setActiveSubWindow(*it);
        return;
    }
    // None in sight: the keys go to the main window, which has no use for them.
    area->setActiveSubWindow(nullptr);
    window()->setFocus(Qt::OtherFocusReason);
}

void ChildForm::showForm() {
    hidItself_ = false;
    if (frame() != this) show();
    frame()->show();
}

bool ChildForm::formVisible() const { return frame()->isVisible(); }

void ChildForm::moveToTopLeft() { frame()->move(0, 0); }

QSize ChildForm::sizeHint() const { return layout() ? QWidget::sizeHint() : size(); }

void ChildForm::setUpForm(const QString& formName, const QString& caption, int widthTwips, int heightTwips) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowIcon(programIcon());
    setFixedSize(widgets::twipsSize(widthTwips, heightTwips));
}

}  // namespace qk
