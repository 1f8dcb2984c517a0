#include "forms/ChildForm.h"

#include "forms/Pictures.h"
#include "widgets/Layout.h"

#include <QAction>
#include <QLayout>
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
    frame()->hide();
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
