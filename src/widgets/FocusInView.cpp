#include "widgets/FocusInView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace widgets {
namespace {

// How far the view moves along one axis to show the span [first, last] in
// [seenFirst, seenLast]: nothing when the span is in view; when it fits, just
// so far that it is; when it is longer than the view, so far that its first
// end meets the view's.
int shift(int first, int last, int seenFirst, int seenLast) {
    if (first >= seenFirst && last <= seenLast) return 0;
    if (last - first > seenLast - seenFirst || first < seenFirst) return first - seenFirst;
    return last - seenLast;
}

// Watches the focus arriving anywhere in the program: the focus event alone
// tells whether a click brought it.
class FocusInView : public QObject {
public:
    explicit FocusInView(QMdiArea* area) : QObject(area), area_(area) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            show(static_cast<QWidget*>(watched));
        return false;
    }

private:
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
        const int dx = shift(at.left(), at.right(), seen.left(), seen.right());
        const int dy = shift(at.top(), at.bottom(), seen.top(), seen.bottom());
        // Moving a scroll bar on by n moves the windows back by n.
        if (dx != 0) area_->horizontalScrollBar()->setValue(area_->horizontalScrollBar()->value() + dx);
        if (dy != 0) area_->verticalScrollBar()->setValue(area_->verticalScrollBar()->value() + dy);
    }

    QMdiArea* area_;
};

}  // namespace

void keepFocusInView(QMdiArea* area) { new FocusInView(area); }

}  // namespace widgets
