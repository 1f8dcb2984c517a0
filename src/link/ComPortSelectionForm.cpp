/*
 * Lets the user mark one of four serial ports and hands the choice on. Marking an option writes
 * Module1::ComPort at once; the OK button then closes the window and compares that number with
 * AppliedComPort to decide whether the main window has to hear of a change.
 */
#include "link/ComPortSelectionForm.h"

#include "forms/MainWindowHooks.h"
#include "link/ConsoleLink.h"
#include "link/ModuleVariables.h"
#include "widgets/Layout.h"
#include "widgets/PushButton.h"

#include <QButtonGroup>
#include <QMdiSubWindow>
#include <QRadioButton>

namespace qk {

ComPortSelectionForm::ComPortSelectionForm(QWidget* parent) : ChildForm(parent) {
    setUpForm(QStringLiteral("Form11"), QStringLiteral("Select Com Port"), 4680, 3195);

    setFont(widgets::arialFont(9.75, true));

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    static const int places[4][2] = {{120, 240}, {2400, 240}, {120, 1320}, {2400, 1320}};
    for (int k = 0; k < 4; ++k) {
        auto* option = new QRadioButton(QStringLiteral("Com %1").arg(k + 1), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(k));
        widgets::placeTwips(option, places[k][0], places[k][1], 1455, 495);
        group->addButton(option, k);
        // An option becoming marked, by a click or from code, raises Click.
        connect(option, &QRadioButton::toggled, this, [this](bool marked) {
            // The signal also fires for the option that loses its mark, which must not write
            // ComPort.
            if (marked) optionClicked();
        });
        options_[static_cast<size_t>(k)] = option;
    }
    ok_ = new widgets::PushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    widgets::placeTwips(ok_, 1320, 2160, 1335, 615);
    connect(ok_, &QPushButton::clicked, this, &ComPortSelectionForm::okClicked);
}

void ComPortSelectionForm::load() {
    moveToTopLeft();
    const int k = Module1::ComPort;
    // A number outside 1 to 4 marks nothing, which also keeps the index within the array.
    if (k >= 1 && k <= 4) options_[static_cast<size_t>(k - 1)]->setChecked(true);
    setOwnMenuItemEnabled(false);
}

void ComPortSelectionForm::unload() { setOwnMenuItemEnabled(true); }

void ComPortSelectionForm::optionClicked() {
    if (options_[0]->isChecked())
        Module1::ComPort = 1;
    else if (options_[1]->isChecked())
        Module1::ComPort = 2;
    else if (options_[2]->isChecked())
        Module1::ComPort = 3;
    else
        Module1::ComPort = 4;
}

void ComPortSelectionForm::unloadSelf() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The main window runs the unload step when the frame closes.
        sub->close();
        return;
    }
    unload();
    hide();
    // Deletion waits for the event loop because okClicked is still running on this object when
    // this returns.
    deleteLater();
}

void ComPortSelectionForm::okClicked() {
    unloadSelf();
    if (Module1::ComPort == Module1::AppliedComPort) return;
    // With ComPort 3 and AppliedComPort 1, both are 3 by the time the main window is told; a later
    // OK on Com 3 then ends at the test above.
    Module1::AppliedComPort = Module1::ComPort;
    mainWindow().comPortChanged();
}

}  // namespace qk
