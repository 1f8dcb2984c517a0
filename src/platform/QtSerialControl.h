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
    void onError(QSerialPort::SerialPortError error);
    // Whether the device behind the open port is gone: what it holds is taken
    // in, and the read after the last of it fails again.
    bool deviceGone();
    void raiseComm();

    // A child of the control, so that what the port owns (its read
    // notification) is among the control's children.
    QSerialPort port_{this};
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
