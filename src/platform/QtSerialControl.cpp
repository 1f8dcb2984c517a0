#include "platform/QtSerialControl.h"

#include "platform/ModalGuard.h"

#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace platform {

std::optional<LineSettings> parseSettings(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    bool ok = false;
    LineSettings s;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) return std::nullopt;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity)) return std::nullopt;
    s.parity = parity.at(0).toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8) return std::nullopt;
    s.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 2)) return std::nullopt;
    return s;
}

QString devicePathForComPort(int port) {
    const QByteArray fromEnv = qgetenv(QStringLiteral("QK_COM%1").arg(port).toLatin1().constData());
    if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

QtSerialControl::QtSerialControl() {
    // Queued: the port raises no readyRead for what it reads while its own
    // readyRead runs, so a box opened by a receive handler run from there
    // would hear of nothing the line sends while it is open.
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialControl::onReadyRead, Qt::QueuedConnection);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialControl::onError);
}

QtSerialControl::~QtSerialControl() {
    port_.disconnect(this);
    if (port_.isOpen()) port_.close();
}

void QtSerialControl::setPortOpen(bool open) {
    if (!open) {
        if (port_.isOpen()) port_.close();
        held_.clear();
        return;
    }
    if (port_.isOpen()) return;
    port_.setPortName(devicePathForComPort(commPort_));
    // What the device sent before the port was ours answers no request of
    // this window (the reply to the last request of a window just closed, say):
    // the window starts with nothing waiting, as a port opened afresh has.
    if (port_.open(QIODevice::ReadWrite)) port_.clear(QSerialPort::Input);
}

bool QtSerialControl::setSettings(const QString& settings) {
    const std::optional<LineSettings> s = parseSettings(settings);
    if (!s || !port_.isOpen()) return false;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (s->parity) {
        case 'E': parity = QSerialPort::EvenParity; break;
        case 'O': parity = QSerialPort::OddParity; break;
        case 'M': parity = QSerialPort::MarkParity; break;
        case 'S': parity = QSerialPort::SpaceParity; break;
        default: break;
    }
    const bool ok = port_.setBaudRate(s->baud) &&
                    port_.setParity(parity) &&
                    port_.setDataBits(static_cast<QSerialPort::DataBits>(s->dataBits)) &&
                    port_.setStopBits(s->stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    if (ok) settings_ = settings;
    return ok;
}

void QtSerialControl::output(const QByteArray& frame) {
    if (!port_.isOpen() || frame.isEmpty()) return;
    // The wait below can raise readyRead; what arrives is handled once the
    // handler that is sending has finished, never between its frames.
    ModalGuard writing;
    port_.write(frame);
    // Hand the whole frame to the driver now, so that a pause after it
    // does not hold it back in our own buffer.
    port_.flush();
    if (port_.isOpen() && port_.bytesToWrite() > 0) port_.waitForBytesWritten(100);
}

QByteArray QtSerialControl::input() {
    if (!port_.isOpen()) return {};
    takeFromPort();
    return std::exchange(held_, {});
}

QByteArray QtSerialControl::peek() {
    if (!port_.isOpen()) return {};
    {
        // What the driver holds already counts: text that came while the
        // handler slept in a pause is taken in now. The receive event this
        // raises waits for the handler.
        ModalGuard reading;
        port_.waitForReadyRead(0);
    }
    takeFromPort();
    return held_;
}

void QtSerialControl::takeFromPort() {
    if (port_.isOpen() && port_.bytesAvailable() > 0) held_ += port_.readAll();
}

void QtSerialControl::onReadyRead() {
    takeFromPort();
    if (ModalGuard::active()) {
        ModalGuard::defer(this, 0, [this] { raiseComm(); });
        return;
    }
    raiseComm();
}

void QtSerialControl::raiseComm() {
    takeFromPort();
    if (rThreshold_ <= 0 || !port_.isOpen() || held_.isEmpty()) return;
    emit comm();
}

void QtSerialControl::onError(QSerialPort::SerialPortError error) {
    // Only a failure of an open port can be a lost port; a failed opening is
    // read through portOpen() by whoever tried it. A device that is gone (a
    // line hung up, an adapter pulled) fails its reads, as a read error or a
    // resource error. So does a read that merely found nothing: the port's
    // read notification can come after its text was already taken in (peek()
    // takes in what the driver holds), and the empty read is then reported
    // with whatever error the thread saw last. Only a failure that the next
    // read confirms is a lost port.
    if (error != QSerialPort::ResourceError && error != QSerialPort::PermissionError &&
        error != QSerialPort::ReadError)
        return;
    if (!port_.isOpen()) return;
    if (confirming_) {
        failedAgain_ = true;
        return;
    }
    if (!deviceGone()) {
        port_.clearError();
        // The port stops watching for input after a resource error; setting
        // its read buffer watches it again.
        port_.setReadBufferSize(port_.readBufferSize());
        return;
    }
    port_.close();
    held_.clear();
    if (ModalGuard::active()) {
        ModalGuard::defer(this, 1, [this] { emit portLost(); });
        return;
    }
    emit portLost();
}

bool QtSerialControl::deviceGone() {
    // What the reads raise waits, as at any time, for the handler that runs.
    ModalGuard reading;
    confirming_ = true;
    failedAgain_ = false;
    port_.clearError();
    // Each wait takes in what the driver holds; one that finds nothing ends
    // the check. A line that is gone reads as ready and fails again. The
    // bound keeps a device that streams from holding us here.
    for (int reads = 0; reads < 16 && port_.isOpen() && !failedAgain_; ++reads)
        if (!port_.waitForReadyRead(0)) break;
    confirming_ = false;
    return failedAgain_ || !port_.isOpen();
}

std::unique_ptr<SerialControl> QtSerialFactory::create() {
    return std::make_unique<QtSerialControl>();
}

}  // namespace platform
