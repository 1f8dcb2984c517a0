#pragma once

#include "platform/SerialControl.h"

#include <QSerialPort>

namespace platform {

// The serial control on Qt SerialPort.
class QtSerialControl : public SerialControl {
    Q_OBJECT
public:
    QtSerialControl();
    ~QtSerialControl() override;

    void setCommPort(int port) override { commPort_ = port; }
    int commPort() const override { return commPort_; }
    bool portOpen() const override { return port_.isOpen(); }
    void setPortOpen(bool open) override;
    void setRThreshold(int threshold) override { rThreshold_ = threshold; }
    int rThreshold() const override { return rThreshold_; }
    bool setSettings(const QString& settings) override;
    QString settings() const override { return settings_; }
    void output(const QByteArray& frame) override;
    QByteArray input() override;
    QByteArray peek() override;

private:
    void onReadyRead();
    // Moves what the port has read into held_.
    void takeFromPort();
    void onError(QSerialPort::SerialPortError error);
    // Whether the device behind the open port is gone: what it holds is taken
    // in, and the read after the last of it fails again.
    bool deviceGone();
    void raiseComm();

    // A child of the control, so that what the port owns (its read
    // notification) is among the control's children.
    QSerialPort port_{this};
    // What has come and waits for input(). The port's own buffer takes a
    // block of its own for every read that finds only a byte or two, and
    // keeps them all until they are read: a line that talks while no receive
    // event may run (a box is open) would cost a block for each byte.
    QByteArray held_;
    bool confirming_ = false;
    bool failedAgain_ = false;
    int commPort_ = 1;
    int rThreshold_ = 0;
    QString settings_ = QStringLiteral("9600,N,8,1");
};

class QtSerialFactory : public SerialFactory {
public:
    std::unique_ptr<SerialControl> create() override;
};

}  // namespace platform
