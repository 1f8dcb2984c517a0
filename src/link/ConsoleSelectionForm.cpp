#include "link/ConsoleSelectionForm.h"

#include "forms/MainWindowHooks.h"
#include "link/ConsoleFrame.h"
#include "link/LinkForms.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "widgets/PushButton.h"
#include "widgets/SimpleCombo.h"
#include "platform/Services.h"

#include <QListView>

namespace qk {

const char* const kConsoleNotFound =
    "Console not found. Choose another console or press \"Selector\" buttons \"7\" and \"8\" on console "
    "together for 5 seconds.";

ConsoleSelectionForm::ConsoleSelectionForm(QWidget* parent) : ChildForm(parent), timer_(this) {
    setUpForm(QStringLiteral("Form1"), QStringLiteral("Console Selection"), 4020, 2355);

    setFont(widgets::arialFont(9.75, true));

    combo_ = new widgets::SimpleCombo(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditText(QStringLiteral("Select Console"));
    combo_->placeTwips(120, 120, 2895, 1140);
    connect(combo_, &widgets::SimpleCombo::entryClicked, this, &ConsoleSelectionForm::entryClicked);

    select_ = new widgets::PushButton(QStringLiteral("Select"), this);
    select_->setObjectName(QStringLiteral("Command1"));
    widgets::placeTwips(select_, 960, 1680, 1095, 495);
    connect(select_, &QPushButton::clicked, this, &ConsoleSelectionForm::selectClicked);
    setTabOrder(combo_->list(), select_);

    timer_.setSingleShot(true);
    connect(&timer_, &platform::GuardedTimer::timeout, this, &ConsoleSelectionForm::identifyTimedOut);

    link_.setLineHandler([this](const ReplyLine& line) { lineReceived(line); });
    // One failure, one message: a refusal ends the wait for an answer.
    link_.setRefusalHandler([this] { timer_.stop(); });
}

void ConsoleSelectionForm::load() {
    Module1::ConsoleId = 0;
    askedConsole_ = 0;
    select_->setEnabled(true);
    QStringList entries;
    for (int id = 1; id <= 255; ++id) entries << QStringLiteral("Console %1").arg(id);
    combo_->setEntries(entries);
    combo_->setEditText(QStringLiteral("Select Console"));
    link_.OpenConsolePort();
}

void ConsoleSelectionForm::showToStartOver() {
    select_->setEnabled(true);
    showForm();
    combo_->setEditText(QStringLiteral("Select Console"));
}

void ConsoleSelectionForm::entryClicked(int row) {
    if (row < 0 || row > 254) return;
    Module1::ConsoleId = static_cast<qint16>(row + 1);
}

void ConsoleSelectionForm::selectClicked() {
    if (Module1::ConsoleId <= 0) return;
    if (!link_.portOpen() && !link_.OpenConsolePort()) return;
    select_->setEnabled(false);
    Module1::ConsoleIdHex = HexNoPad(Module1::ConsoleId);
    if (Module1::ConsoleId < 16) link_.pause();
    identify();
}

void ConsoleSelectionForm::identify() {
    // Once a refusal waits, or the port is gone, nothing goes out and there
    // is no answer to wait for.
    if (!link_.send(ReadRequest(Command::IdentifyConsole))) return;
    askedConsole_ = Module1::addressedConsole();
    timer_.start(kIdentifyTimeoutMs);
}

void ConsoleSelectionForm::lineReceived(const ReplyLine& line) {
    // Only a well-formed console ID names a console; anything else is noise.
    if (!line.isHexField(1, 2)) return;
    const int id = line.hexField(1, 2);
    if (id < 1 || id > 255) return;

    const bool identifyReply = line.echo() == Command::IdentifyConsole;
    if (select_->isEnabled() && !(identifyReply && id == askedConsole_)) {
        // A console announcing itself. Its identify is waited for as one
        // sent by "Select" is, so "Select" comes back if no answer follows.
        select_->setEnabled(false);
        link_.pause();
        // A refusal that waits ends the selection here: the console it
        // addresses stays the one chosen before.
        if (link_.ending()) return;
        Module1::setConsole(id);
        identify();
        return;
    }
    // The answer to the identify that waits, or a late answer to the last one.
    if (!identifyReply) return;

    timer_.stop();
    askedConsole_ = 0;
    select_->setEnabled(false);
    Module1::setConsole(id);
    hideForm();
    mainWindow().consoleIdentified(ConsoleStatusCaption(Module1::ConsoleId, line));
}

void ConsoleSelectionForm::identifyTimedOut() {
    timer_.stop();
    // A refusal that waits, or a port that is gone, is the one message.
    if (link_.ending()) return;
    platform::showMessage(this, QString::fromLatin1(kConsoleNotFound), platform::BoxIcon::Information);
    select_->setEnabled(true);
}

}  // namespace qk
