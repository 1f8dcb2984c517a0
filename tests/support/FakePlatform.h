#pragma once
// Test doubles of the platform: a serial control whose writes, together with
// the pauses taken, go to one ordered log; message boxes that are recorded and
// closed at once; a busy pointer that remembers its states.

#include "platform/ModalGuard.h"
#include "platform/Services.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace fakes {

// Frames as "[050B01<CR>", pauses as "pause 35", in the order they happened.
class Wire {
public:
    void frame(const QByteArray& bytes);
    void pause(int ms);
    void clear() { entries_.clear(); }
    const std::vector<std::string>& entries() const { return entries_; }
    // Only the frames, in order.
    std::vector<std::string> frames() const;

private:
    std::vector<std::string> entries_;
};

class FakeSerialControl : public platform::SerialControl {
    Q_OBJECT
public:
    FakeSerialControl(Wire& wire, const QSet<int>& failingPorts, const bool& failSettings);

    void setCommPort(int port) override;
    int commPort() const override { return commPort_; }
    bool portOpen() const override { return open_; }
    void setPortOpen(bool open) override;
    void setRThreshold(int threshold) override;
    int rThreshold() const override { return rThreshold_; }
    bool setSettings(const QString& settings) override;
    QString settings() const override { return settings_; }
    void output(const QByteArray& frame) override;
    QByteArray input() override;
    QByteArray peek() override { return pending_; }

    // Text from the console: raises the receive event at once, or, while a box
    // is open or deferred work waits, from the event loop after it.
    void deliver(const QByteArray& text);
    // The device disappears: the port is closed at once, and the loss is
    // reported at once, or, while a guard is held or deferred work waits, from
    // the event loop after it.
    void loseDevice();
    // A receive event that comes however the port stands, closed included,
    // with `text` to take: one a control still owed for text it had taken in
    // before its port was closed.
    void raiseLateReceiveEvent(const QByteArray& text);
    // Runs inside each write, once the frame is on the wire, e.g. to lose
    // the device there.
    std::function<void()> duringOutput;
    // Runs once the window has taken what came, e.g. to have more come while
    // the window handles it.
    std::function<void()> afterInput;
    // Every property set, in order: "CommPort=1", "PortOpen=True", ...
    const QStringList& calls() const { return calls_; }

private:
    Wire& wire_;
    const QSet<int>& failingPorts_;
    const bool& failSettings_;
    int commPort_ = 1;
    bool open_ = false;
    int rThreshold_ = 0;
    QString settings_;
    QByteArray pending_;
    QStringList calls_;
};

struct RecordedBox {
    QString text;
    platform::BoxIcon icon;
    QString title;
};

class FakePlatform : public platform::SerialFactory,
                     public platform::Pauser,
                     public platform::MessageBoxes,
                     public platform::BusyPointer {
public:
    FakePlatform();
    ~FakePlatform() override;

    std::unique_ptr<platform::SerialControl> create() override;
    void pause(int ms) override;
    void show(QWidget* parent, const QString& text, platform::BoxIcon icon, const QString& title) override;
    void setHourglass(bool hourglass) override;
    bool hourglass() const override { return hourglass_; }

    // The serial control created last that still exists (null when none).
    FakeSerialControl* port() const;
    // Every serial control that still exists.
    std::vector<FakeSerialControl*> livePorts() const;
    int openPortCount() const;

    Wire wire;
    QSet<int> failingPorts;     // "Com n" that cannot be opened
    bool failSettings = false;  // line settings cannot be applied
    std::vector<RecordedBox> boxes;
    // Runs while a box is open (inside the modal guard), e.g. to deliver text;
    // what that raises runs from the event loop once the box's handler is done.
    std::function<void(const RecordedBox&)> whileBoxOpen;
    // Runs inside each pause (within its modal guard) with the pause's index
    // among the pauses in `wire` (0 for the first since it was cleared), e.g.
    // to deliver text; what that raises runs after the handler that paused.
    std::function<void(int pauseIndex)> duringPause;
    // Pauses taken, counted up before duringPause runs; a test may reset it.
    // Input posted from duringPause stands for what the windowing system
    // queues while the program sleeps.
    int pauses = 0;
    std::vector<bool> pointerHistory;  // every state set, hourglass = true

private:
    platform::Services previous_;
    bool hourglass_ = false;
    std::vector<QPointer<FakeSerialControl>> ports_;
};

}  // namespace fakes
