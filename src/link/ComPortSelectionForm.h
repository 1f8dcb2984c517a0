#pragma once
// ComPortSelectionForm (Form11, "Select Com Port"): chooses the PC serial port
// "Com 1" to "Com 4" through ComPort; its "OK" with a new number restarts
// console selection on that port.

#include "forms/ChildForm.h"

#include <array>

class QPushButton;
class QRadioButton;

namespace qk {

// The menu item that opens the COM port window (its own item).
inline constexpr const char* kComPortMenuItem = "mnuSelComPort";

class ComPortSelectionForm : public ChildForm {
    Q_OBJECT
public:
    explicit ComPortSelectionForm(QWidget* parent = nullptr);

    // Top left corner, the option of ComPort marked, mnuSelComPort disabled.
    void load() override;
    // Enables mnuSelComPort.
    void unload() override;

    // Option1(k) stands for "Com k+1".
    QRadioButton* option(int k) const { return options_.at(static_cast<size_t>(k)); }
    QPushButton* okButton() const { return ok_; }

    // The Click handler of Option1: ComPort := the first marked option's port.
    void optionClicked();
    // The Click handler of Command1 ("OK"): unloads the window and, when
    // the port differs from AppliedComPort, applies it and tells the main
    // window the port changed.
    void okClicked();

private:
    // Unloads this window: its unload step runs now, the window goes later.
    void unloadSelf();

    std::array<QRadioButton*, 4> options_{};
    QPushButton* ok_;
};

}  // namespace qk
