#pragma once
// ChangeConsoleIdForm (Form9, "Change Console ID"): gives the addressed console
// a new ID. "Change ID" sends SetConsoleId to the old ID, switches the program
// to the new ID and identifies the console under it.

#include "forms/ChildForm.h"
#include "link/ConsoleLink.h"

class QLineEdit;
class QPushButton;

namespace widgets {
class SimpleCombo;
}

namespace qk {

class ChangeConsoleIdForm : public ChildForm {
    Q_OBJECT
public:
    explicit ChangeConsoleIdForm(QWidget* parent = nullptr);

    // Top left corner, the current ID shown, the list filled, the port
    // opened, mnuCngConsID disabled.
    void load() override;
    // Closes the port; enables mnuCngConsID, and the console menus a lost link
    // disables when the console stands identified.
    void unload() override;

    QLineEdit* currentIdText() const { return text_; }
    widgets::SimpleCombo* list() const { return combo_; }
    QPushButton* changeButton() const { return change_; }
    ConsoleLink& link() { return link_; }

    // The Click handler of Command1 ("Change ID").
    void changeClicked();

private:
    void lineReceived(const ReplyLine& line);
    void showCurrentId();

    QLineEdit* text_;
    widgets::SimpleCombo* combo_;
    QPushButton* change_;
    // A console answers to ConsoleId: true after a load that opened the port,
    // false from "Change ID" until the console answers under its new ID, and
    // for good after a refusal.
    bool identified_ = false;
    ConsoleLink link_{this, RefusalForm::ChangeConsoleId};
};

}  // namespace qk
