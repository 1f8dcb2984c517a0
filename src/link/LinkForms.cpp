#include "link/LinkForms.h"

#include "forms/FormCatalog.h"
#include "link/AboutForm.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/Reply.h"
#include "link/SerialPortTerminationForm.h"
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

namespace qk {

void registerLinkForms() {
    // "Select Console" has no own item: it is never disabled.
    FormTraits consoleSelection;
    consoleSelection.shownAgainAsItStands = true;
    consoleSelection.hasOwnMenuItem = false;
    // Without a port, a loaded window is never one whose opening failed.
    FormTraits noPort;
    noPort.shownAgainAsItStands = true;

    registerForm(QStringLiteral("mnuSelectConsole"), [] { return new ConsoleSelectionForm; }, consoleSelection);
    registerForm(QStringLiteral("mnuCngConsID"), [] { return new ChangeConsoleIdForm; });
    registerForm(QStringLiteral("mnuserportterm"), [] { return new SerialPortTerminationForm; });
    registerForm(QString::fromLatin1(kComPortMenuItem), [] { return new ComPortSelectionForm; }, noPort);
    registerForm(QString::fromLatin1(kAboutMenuItem), [] { return new AboutForm; }, noPort);
}

QString ConsoleStatusCaption(int consoleId, const ReplyLine& line) {
    const QString& text = line.text();
    const qsizetype end = text.indexOf(QLatin1Char('\r'));
    auto at = [&](int k) -> QString {
        const qsizetype place = qsizetype(line.p()) + k;
        if (place < 0 || place >= text.size() || (end >= 0 && place >= end)) return {};
        const QChar c = text.at(place);
        // No control character reaches the title: C0, DEL and C1 alike.
        if (c.category() == QChar::Other_Control) return {};
        return QString(c);
    };
    return QStringLiteral("Quorvanta-K Control Software     Console Number ") + QString::number(consoleId) +
           QStringLiteral("     Console Software Version  ") + at(5) + QLatin1Char('.') + at(6) + at(7) +
           QStringLiteral("     Bootloader Version   ") + at(8);
}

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
// mouse through to it.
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
                widgets::paintFocusFrame(painter, frame_->rect(), palette().color(QPalette::Highlight));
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
    if (QStyle* style = widgets::sharedProxyStyle<TextFieldComboStyle>()) setStyle(style);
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
    const QRect r = widgets::twipsRect(left, top, width, height);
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

}  // namespace qk
