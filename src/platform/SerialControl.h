#pragma once
// The serial control every console window owns: the port number, open/close,
// receive threshold, line settings, whole-frame output and the receive event.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

struct LineSettings {
    int baud = 0;
    char parity = 'N';  // 'N', 'E', 'O', 'M' or 'S'
    int dataBits = 8;
    int stopBits = 1;
};

// "9600,N,8,1" -> LineSettings; nothing for text that is not such a setting.
std::optional<LineSettings> parseSettings(const QString& text);

// The device that "Com n" stands for: QK_COMn when set, else the platform's
// own name (COMn on Windows, /dev/ttyS(n-1) elsewhere).
QString devicePathForComPort(int port);

class SerialControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialControl() override = default;

    virtual void setCommPort(int port) = 0;
    virtual int commPort() const = 0;

    virtual bool portOpen() const = 0;
    // True tries to open the port (read portOpen() for the outcome); false closes it.
    virtual void setPortOpen(bool open) = 0;

    virtual void setRThreshold(int threshold) = 0;
    virtual int rThreshold() const = 0;

    // Applies "baud,parity,data,stop" to the open port; false when it cannot.
    virtual bool setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;

    // One whole frame, handed to the driver at once. Dropped when the port is closed.
    virtual void output(const QByteArray& frame) = 0;
    // Everything received since the last call.
    virtual QByteArray input() = 0;
    // What input() would return now (what the driver already holds included),
    // left in place for it. A receive event this raises waits for the handler.
    virtual QByteArray peek() = 0;

signals:
    void comm();      // the receive event
    void portLost();  // the open port failed (device removed, line hung up); it is closed now
};

class SerialFactory {
public:
    virtual ~SerialFactory() = default;
    virtual std::unique_ptr<SerialControl> create() = 0;
};

}  // namespace platform
