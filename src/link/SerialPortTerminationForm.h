#pragma once
// SerialPortTerminationForm (Form10, "Serial Port Termination"): whether the
// addressed console terminates its main and its auxiliary serial port. Read
// once at load; the release of every press on either box, by a mouse button
// or by the space bar, writes both.

#include "link/ConsoleForm.h"
#include "widgets/PressControl.h"

namespace qk {

class SerialPortTerminationForm : public ConsoleForm {
    Q_OBJECT
public:
    explicit SerialPortTerminationForm(QWidget* parent = nullptr);

    QCheckBox* mainPort() const { return check1_; }
    QCheckBox* auxiliaryPort() const { return check2_; }

private:
    // The MouseUp handler of both boxes: writes the flags the boxes show.
    void boxReleased();
    void onReply(const ReplyLine& line, int step) override;

    widgets::PressCheckBox* check1_;
    widgets::PressCheckBox* check2_;
};

}  // namespace qk
