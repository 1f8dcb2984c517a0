#pragma once
// The real Qt serial control with hooks around it, for tests and benchmarks
// over a pseudo-terminal: every frame handed to the driver can be noted, as
// the write starts and once it has returned, and every receive event wrapped
// (to time the window's handling of it).

#include "platform/QtSerialControl.h"
#include "platform/Services.h"

#include <functional>
#include <memory>

namespace watched {

class WatchedSerialControl : public platform::SerialControl {
public:
    using OutputHook = std::function<void(const QByteArray&, bool portOpen)>;
    using CommHook = std::function<void(const std::function<void()>& raise)>;
    using HandedHook = std::function<void()>;

    WatchedSerialControl(OutputHook onOutput, CommHook aroundComm, HandedHook onHanded = {})
        : onOutput_(std::move(onOutput)), aroundComm_(std::move(aroundComm)), onHanded_(std::move(onHanded)) {
        connect(&inner_, &platform::SerialControl::comm, this, [this] {
            const auto raise = [this] { emit comm(); };
            if (aroundComm_)
                aroundComm_(raise);
            else
                raise();
        });
        connect(&inner_, &platform::SerialControl::portLost, this, &platform::SerialControl::portLost);
    }
    void setCommPort(int port) override { inner_.setCommPort(port); }
    int commPort() const override { return inner_.commPort(); }
    bool portOpen() const override { return inner_.portOpen(); }
    void setPortOpen(bool open) override { inner_.setPortOpen(open); }
    void setRThreshold(int threshold) override { inner_.setRThreshold(threshold); }
    int rThreshold() const override { return inner_.rThreshold(); }
    bool setSettings(const QString& settings) override { return inner_.setSettings(settings); }
    QString settings() const override { return inner_.settings(); }
    void output(const QByteArray& frame) override {
        if (onOutput_) onOutput_(frame, inner_.portOpen());
        inner_.output(frame);
        if (onHanded_) onHanded_();
    }
    QByteArray input() override { return inner_.input(); }
    QByteArray peek() override { return inner_.peek(); }

private:
    platform::QtSerialControl inner_;
    OutputHook onOutput_;
    CommHook aroundComm_;
    HandedHook onHanded_;
};

// Installs itself as the serial factory for its lifetime; the other services
// stay as they are.
class WatchedSerialFactory : public platform::SerialFactory {
public:
    WatchedSerialFactory(WatchedSerialControl::OutputHook onOutput, WatchedSerialControl::CommHook aroundComm = {},
                         WatchedSerialControl::HandedHook onHanded = {})
        : onOutput_(std::move(onOutput)), aroundComm_(std::move(aroundComm)), onHanded_(std::move(onHanded)) {
        platform::Services s = platform::services();
        previous_ = s;
        s.serial = this;
        platform::installServices(s);
    }
    ~WatchedSerialFactory() override { platform::installServices(previous_); }
    WatchedSerialFactory(const WatchedSerialFactory&) = delete;
    WatchedSerialFactory& operator=(const WatchedSerialFactory&) = delete;

    std::unique_ptr<platform::SerialControl> create() override {
        return std::make_unique<WatchedSerialControl>(onOutput_, aroundComm_, onHanded_);
    }

private:
    WatchedSerialControl::OutputHook onOutput_;
    WatchedSerialControl::CommHook aroundComm_;
    WatchedSerialControl::HandedHook onHanded_;
    platform::Services previous_;
};

}  // namespace watched
