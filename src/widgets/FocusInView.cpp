#include "widgets/FocusInView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>

namespace widgets {

int howFarToScroll(int first, int last, int seenFirst, int seenLast, int margin) {
    const int room = (seenLast - seenFirst) - (last - first);
    if (room < 0) return first - seenFirst;
    margin = std::min(margin, room / 2);
    if (first - margin < seenFirst) return first - margin - seenFirst;
    if (last + margin > seenLast) return last + margin - seenLast;
    return 0;
}

namespace {

// The margin a scroll area of the toolkit shows round its focused control.
constexpr int kMargin = 50;

// Watches the focus arriving anywhere in the program: the focus event alone
// tells what brought it.
class FocusInView : public QObject {
public:
    explicit FocusInView(QMdiArea* area) : QObject(area), area_(area) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            movedByKeyOrProgram(static_cast<QFocusEvent*>(event)->reason()))
            show(static_cast<QWidget*>(watched));
        return false;
    }

private:
    // The focus coming back from a menu (PopupFocusReason), the menu bar
    // (MenuBarFocusReason) or another window (ActiveWindowFocusReason)
    // returns to where it was, which the user may have scrolled away from.
    static bool movedByKeyOrProgram(Qt::FocusReason reason) {
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return true;
        default:
            return false;
        }
    }

    // A control inside one of the area's windows, the window itself left out:
    // a window that holds the focus itself is shown where it stands.
    bool isControlOfAWindow(const QWidget* control) const {
        const QWidget* inside = control;
        for (const QWidget* p = control->parentWidget(); p; inside = p, p = p->parentWidget())
            if (const auto* frame = qobject_cast<const QMdiSubWindow*>(p))
                return frame->mdiArea() == area_ && inside == frame->widget() && control != inside;
        return false;
    }

    void show(QWidget* control) {
        if (!isControlOfAWindow(control)) return;
        QWidget* view = area_->viewport();
        const QRect at(control->mapTo(view, QPoint(0, 0)), control->size());
        const QRect seen = view->rect();
        const int dx = howFarToScroll(at.left(), at.right(), seen.left(), seen.right(), kMargin);
        const int dy = howFarToScroll(at.top(), at.bottom(), seen.top(), seen.bottom(), kMargin);
        // Moving a scroll bar on by n moves the windows back by n.
        if (dx != 0) area_->horizontalScrollBar()->setValue(area_->horizontalScrollBar()->value() + dx);
        if (dy != 0) area_->verticalScrollBar()->setValue(area_->verticalScrollBar()->value() + dy);
    }

    QMdiArea* area_;
};

}  // namespace

void keepFocusInView(QMdiArea* area) { new FocusInView(area); }

}  // namespace widgets
