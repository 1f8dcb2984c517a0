#include "link/LinkForms.h"

#include "forms/FormCatalog.h"
#include "link/AboutForm.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/Reply.h"
#include "link/SerialPortTerminationForm.h"
#include "widgets/Layout.h"

#include <QItemSelectionModel>
#include <QListView>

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

SimpleCombo::SimpleCombo(QWidget* parent) : QComboBox(parent), list_(new QListView(parent)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The entries stand open beneath the field: no drop-down button.
    setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));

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
