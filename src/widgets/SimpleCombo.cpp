#include "widgets/SimpleCombo.h"

#include "widgets/FocusFrame.h"
#include "widgets/Layout.h"
#include "widgets/SharedProxyStyle.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionFrame>

namespace widgets {

namespace {

// The entries stand open beneath the field, so the combo box is drawn as a
// text field alone: no drop-down button, and the text reaches across the
// whole field.
class TextFieldComboStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ComboBox) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        QStyleOptionFrame field;
        field.QStyleOption::operator=(*option);
        field.lineWidth = pixelMetric(PM_DefaultFrameWidth, option, widget);
        drawPrimitive(PE_PanelLineEdit, &field, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control == CC_ComboBox) {
            if (part == SC_ComboBoxArrow) return {};
            if (part == SC_ComboBoxEditField) {
                const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
                return option->rect.adjusted(frame, frame, -frame, -frame);
            }
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
};

// The list beneath the text field, framed while it holds the focus as the
// other controls are: the style marks no more than its current entry, with an
// outline that a selected entry's highlight hides. The frame is drawn on a
// widget that lies over the whole list, its scroll bar included, and lets the
// mouse through to it. (The toolkit's own focus frame stands outside the
// widget it frames, in the colour the style gives it, and follows no focus by
// itself.)
class FramedList : public QListView {
public:
    explicit FramedList(QWidget* parent) : QListView(parent), frame_(new QWidget(this)) {
        frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame_->installEventFilter(this);
        // The list raises its scroll bars each time it lays them out.
        for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
            bar->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == frame_ && event->type() == QEvent::Paint) {
            if (hasFocus()) {
                QPainter painter(frame_);
                paintFocusFrame(painter, frame_->rect(), palette().color(QPalette::Highlight));
            }
            return true;
        }
        if (watched != frame_ && event->type() == QEvent::ZOrderChange) frame_->raise();
        return QListView::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        frame_->setGeometry(rect());
    }

private:
    QWidget* frame_;
};

}  // namespace

SimpleCombo::SimpleCombo(QWidget* parent) : QComboBox(parent), list_(new FramedList(parent)) {
    if (QStyle* style = sharedProxyStyle<TextFieldComboStyle>()) setStyle(style);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Tab goes on from the text field to the list and Shift+Tab back: the
    // list follows the field's own part in the focus chain, which the field
    // made after the list.
    setTabOrder(lineEdit(), list_);

    list_->setModel(model());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFont(font());
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (quiet_) return;
        const int row = selectedRow();
        if (row < 0) return;
        quiet_ = true;
        setCurrentIndex(row);
        quiet_ = false;
        emit entryClicked(row);
    });
    // Keys and the wheel over the text field choose an entry as a click does.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int row) { selectRow(row); });
}

void SimpleCombo::placeTwips(int left, int top, int width, int height) {
    const QRect r = twipsRect(left, top, width, height);
    const int field = qMin(sizeHint().height(), r.height());
    setGeometry(r.x(), r.y(), r.width(), field);
    list_->setGeometry(r.x(), r.y() + field, r.width(), r.height() - field);
}

void SimpleCombo::setEntries(const QStringList& entries) {
    quiet_ = true;
    clear();
    addItems(entries);
    setCurrentIndex(-1);
    list_->clearSelection();
    list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    quiet_ = false;
}

int SimpleCombo::selectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SimpleCombo::selectRow(int row) {
    if (row < 0 || row >= count()) return;
    const QModelIndex index = model()->index(row, modelColumn());
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

}  // namespace widgets
