#pragma once
// A single-purpose timer whose tick never runs inside a modal box's event loop:
// a tick that falls while a box is open is handled once the handler that opened
// the box has finished.

#include <QObject>
#include <QTimer>

namespace platform {

class GuardedTimer : public QObject {
    Q_OBJECT
public:
    explicit GuardedTimer(QObject* parent = nullptr);

    void setInterval(int ms) { timer_.setInterval(ms); }
    int interval() const { return timer_.interval(); }
    void setSingleShot(bool singleShot) { timer_.setSingleShot(singleShot); }
    void start() { timer_.start(); }
    void start(int ms) { timer_.start(ms); }
    void stop();
    bool isActive() const { return timer_.isActive(); }

signals:
    void timeout();

private:
    void tick();
    QTimer timer_;
    bool pendingTick_ = false;
};

}  // namespace platform
