#pragma once
// SerialPortTerminationForm (Form10, "Serial Port Termination"): whether the
// addressed console terminates its main and its auxiliary serial port. Read
// once at load; every mouse release over either box writes both.

#include "link/ChildForm.h"
#include "link/ConsoleLink.h"
#include "platform/MouseOnlyControl.h"

namespace qk {

class SerialPortTerminationForm : public ChildForm {
    Q_OBJECT
public:
    explicit SerialPortTerminationForm(QWidget* parent = nullptr);

    // Top left corner, hourglass, port opened, the setting read,
    // mnuserportterm disabled.
    void load() override;
    // Default pointer, port closed, mnuserportterm enabled.
    void unload() override;

    QCheckBox* mainPort() const { return check1_; }
    QCheckBox* auxiliaryPort() const { return check2_; }
    ConsoleLink& link() { return link_; }

private:
    // The boxes take a click only once the console's setting has been read
    // into them, and look disabled until then.
    bool takesEdits() const;
    void setRead(bool read);
    // The MouseUp handler of both boxes: writes the flags the boxes show.
    void boxReleased();
    void lineReceived(const ReplyLine& line);

    platform::MouseOnlyCheckBox* check1_;
    platform::MouseOnlyCheckBox* check2_;
    bool read_ = false;
    ConsoleLink link_{this, RefusalForm::Full};
};

}  // namespace qk
