#pragma once
// SerialPortTerminationForm (Form10, "Serial Port Termination"): whether the
// addressed console terminates its main and its auxiliary serial port. Read
// once at load; every mouse release over either box writes both.

#include "link/ChildForm.h"
#include "link/ConsoleLink.h"

#include <QCheckBox>

namespace qk {

// A termination box: it toggles only under the mouse, and only once the
// window has read the console's setting into it; every mouse release over it,
// of any button, is reported after the click has toggled it.
class TerminationBox : public QCheckBox {
    Q_OBJECT
public:
    TerminationBox(const QString& caption, QWidget* parent);
    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }

signals:
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    bool editable_ = false;
};

class SerialPortTerminationForm : public ChildForm {
    Q_OBJECT
public:
    explicit SerialPortTerminationForm(QWidget* parent = nullptr);

    // Top left corner, hourglass, port opened, the setting read,
    // mnuserportterm disabled.
    void load() override;
    // Default pointer, port closed, mnuserportterm enabled.
    void unload() override;

    TerminationBox* mainPort() const { return check1_; }
    TerminationBox* auxiliaryPort() const { return check2_; }
    ConsoleLink& link() { return link_; }

    // The MouseUp handler of both boxes: writes the flags the boxes show.
    void boxReleased();

private:
    void lineReceived(const ReplyLine& line);

    TerminationBox* check1_;
    TerminationBox* check2_;
    ConsoleLink link_{this, RefusalForm::Full};
};

}  // namespace qk
