#pragma once
// ConsoleSelectionForm (Form1, "Console Selection"): the user picks one of the
// 255 console IDs and presses "Select"; the window identifies that console,
// puts its number and versions into the main window's title and enables the
// console menus. A console may also announce itself with a line of its own.

#include "forms/ChildForm.h"
#include "link/ConsoleLink.h"
#include "platform/GuardedTimer.h"

class QPushButton;

namespace widgets {
class SimpleCombo;
}

namespace qk {

class ConsoleSelectionForm : public ChildForm {
    Q_OBJECT
public:
    static constexpr int kIdentifyTimeoutMs = 500;

    explicit ConsoleSelectionForm(QWidget* parent = nullptr);

    // ConsoleId := 0, "Select" enabled, the list filled, the port opened.
    void load() override;

    widgets::SimpleCombo* list() const { return combo_; }
    QPushButton* selectButton() const { return select_; }
    ConsoleLink& link() { return link_; }
    bool identifyPending() const { return timer_.isActive(); }

    // "Select" enabled, shown, then "Select Console" in the list's text field.
    void showToStartOver() override;

    // The Click handler of Combo1: ConsoleId := entry position + 1.
    void entryClicked(int row);
    // The Click handler of Command1 ("Select").
    void selectClicked();

private:
    void lineReceived(const ReplyLine& line);
    // Sends the identify to the console ConsoleIdHex names and waits for its
    // answer.
    void identify();
    void identifyTimedOut();

    widgets::SimpleCombo* combo_;
    QPushButton* select_;
    platform::GuardedTimer timer_;
    // The console the last identify went to, until a console is selected.
    // Its answer selects it even when it comes after the wait ran out: a
    // console that is slow to answer is there all the same.
    int askedConsole_ = 0;
    ConsoleLink link_{this, RefusalForm::ConsoleSelection};
};

// "Console not found. ..." shown when no console answers in time.
extern const char* const kConsoleNotFound;

}  // namespace qk
