/*
 * Runs the exchange that moves the addressed console to another ID. The constructor lays out the
 * controls and hooks up the link; load fills the list and opens the port. A click on the button
 * writes the new ID to the old address, then readdresses the program and asks the console to
 * identify itself. The reply, handled in lineReceived, ends the wait, and identified_ carries the
 * outcome to the main window at unload.
 */
#include "link/ChangeConsoleIdForm.h"

#include "forms/MainWindowHooks.h"
#include "link/ConsoleFrame.h"
#include "link/LinkForms.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "widgets/PushButton.h"
#include "widgets/SimpleCombo.h"

#include <QLineEdit>
#include <QListView>

namespace qk {

ChangeConsoleIdForm::ChangeConsoleIdForm(QWidget* parent) : ChildForm(parent) {
    setUpForm(QStringLiteral("Form9"), QStringLiteral("Change Console ID"), 4680, 3195);

    setFont(widgets::arialFont(9.75, true));

    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    widgets::placeTwips(text_, 240, 120, 2655, 495);

    combo_ = new widgets::SimpleCombo(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditText(QStringLiteral("Select New Console ID"));
    combo_->placeTwips(240, 960, 4095, 1140);

    change_ = new widgets::PushButton(QStringLiteral("Change ID"), this);
    change_->setObjectName(QStringLiteral("Command1"));
    widgets::placeTwips(change_, 1560, 2400, 1215, 615);
    connect(change_, &QPushButton::clicked, this, &ChangeConsoleIdForm::changeClicked);
    setTabOrder(text_, combo_);
    setTabOrder(combo_->list(), change_);

    link_.setLineHandler([this](const ReplyLine& line) { lineReceived(line); });
    link_.setRefusalHandler([this] { identified_ = false; });
}

void ChangeConsoleIdForm::showCurrentId() {
    text_->setText(QStringLiteral("Current Console ID is  ") + QString::number(Module1::addressedConsole()));
}

void ChangeConsoleIdForm::load() {
    moveToTopLeft();
    showCurrentId();
    QStringList entries;
    // Row r holds ID r + 1, and changeClicked depends on that order to turn the selected row back
    // into an ID.
    for (int id = 1; id <= 255; ++id) entries << QStringLiteral("New Console ID will be %1").arg(id);
    combo_->setEntries(entries);
    combo_->setEditText(QStringLiteral("Select New ID"));
    if (!link_.OpenConsolePort()) return;
    // The window opens from a menu that only an identified console enables.
    identified_ = Module1::addressedConsole() > 0;
    setOwnMenuItemEnabled(false);
}

void ChangeConsoleIdForm::unload() {
    link_.closeAtUnload();
    mainWindow().consoleIdChangeEnded(identified_);
    setOwnMenuItemEnabled(true);
}

void ChangeConsoleIdForm::changeClicked() {
    const int row = combo_->selectedRow();
    if (row < 0 || row > 254) return;
    // A window whose port failed to open, or that was refused, writes nothing.
    if (!link_.portOpen() || link_.refused()) return;
    const int newId = row + 1;
    // The frame takes its address from the Module1 state, so it must be built before setConsole
    // below: moving console 5 to 16 gives "[050110" and a carriage return.
    const QByteArray setId = ConsoleFrame(Command::SetConsoleId, {}, HexByte(newId));
    if (setId.isEmpty()) return;

    change_->setEnabled(false);
    // A refusal that comes in a pause ends the change there: nothing after
    // it is sent, and before the new ID has gone out the program goes on
    // addressing the old one.
    if (Module1::addressedConsole() < 16) link_.pause();
    // A false return means nothing went out, so the console keeps its ID and the program must keep
    // addressing it.
    if (!link_.send(setId)) return;
    Module1::setConsole(newId);
    identified_ = false;
    mainWindow().consoleIdChangeSent();
    link_.pause();
    link_.send(ReadRequest(Command::IdentifyConsole));
}

void ChangeConsoleIdForm::lineReceived(const ReplyLine& line) {
    if (line.echo() != Command::IdentifyConsole) return;
    mainWindow().consoleIdChangeAnswered(ConsoleStatusCaption(Module1::addressedConsole(), line));
    change_->setEnabled(true);
    showCurrentId();
    // The echoed code does not tell which console replied; the ID field must also match the
    // address now in use.
    if (line.field(1, 2) == HexByte(Module1::addressedConsole()) && !link_.refused()) identified_ = true;
}

}  // namespace qk
