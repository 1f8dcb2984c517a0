/*
 * Plays the serial port, the pauses, the message boxes and the busy pointer for code under test,
 * and records what that code does. One FakePlatform installs itself for all four services and
 * hands out serial controls that share its wire, so frames and pauses end up in a single ordered
 * log. Text and device loss go the other way, as signals from a control. While a modal guard is
 * active these signals are deferred instead of raised inside the running handler.
 */
#include "FakePlatform.h"

namespace fakes {

void Wire::frame(const QByteArray& bytes) {
    std::string text;
    for (char c : bytes) {
        // The carriage return is spelled out so that a frame's end shows in the log: a read
        // request appears as "[0108010B<CR>".
        if (c == '\r')
            text += "<CR>";
        else
            text += c;
    }
    entries_.push_back(text);
}

void Wire::pause(int ms) { entries_.push_back("pause " + std::to_string(ms)); }

std::vector<std::string> Wire::frames() const {
    std::vector<std::string> out;
    for (const std::string& e : entries_)
        if (e.rfind("pause ", 0) != 0) out.push_back(e);
    return out;
}

// The port set and the flag are kept by reference, so a test can change them after the control
// exists. Their owner must outlive the control.
FakeSerialControl::FakeSerialControl(Wire& wire, const QSet<int>& failingPorts, const bool& failSettings)
    : wire_(wire), failingPorts_(failingPorts), failSettings_(failSettings) {}

void FakeSerialControl::setCommPort(int port) {
    commPort_ = port;
    calls_ << QStringLiteral("CommPort=%1").arg(port);
}

void FakeSerialControl::setPortOpen(bool open) {
    calls_ << (open ? QStringLiteral("PortOpen=True") : QStringLiteral("PortOpen=False"));
    // A failing port stays closed without any signal; the caller learns of it from portOpen().
    if (open && failingPorts_.contains(commPort_)) return;
    open_ = open;
    if (!open) pending_.clear();
}

void FakeSerialControl::setRThreshold(int threshold) {
    rThreshold_ = threshold;
    calls_ << QStringLiteral("RThreshold=%1").arg(threshold);
}

bool FakeSerialControl::setSettings(const QString& settings) {
    calls_ << QStringLiteral("Settings=") + settings;
    // Settings are accepted only on an open port, and a refusal leaves the earlier ones in place.
    if (!open_ || failSettings_ || !platform::parseSettings(settings)) return false;
    settings_ = settings;
    return true;
}

void FakeSerialControl::output(const QByteArray& frame) {
    if (!open_) return;
    wire_.frame(frame);
    if (duringOutput) duringOutput();
}

QByteArray FakeSerialControl::input() {
    QByteArray out;
    // The buffer is emptied before the hook runs, so text delivered from the hook waits for the
    // next input().
    out.swap(pending_);
    if (afterInput) afterInput();
    return out;
}

void FakeSerialControl::deliver(const QByteArray& text) {
    if (!open_) return;
    pending_ += text;
    auto raise = [this] {
        // Checked when it runs, not when it is queued: by then the port may be closed, or an
        // earlier event may have taken the text of two deliveries at once.
        if (open_ && rThreshold_ > 0 && !pending_.isEmpty()) emit comm();
    };
    if (platform::ModalGuard::active()) {
        platform::ModalGuard::defer(this, 0, raise);
        return;
    }
    raise();
}

void FakeSerialControl::loseDevice() {
    if (!open_) return;
    // The state changes before the signal, so a handler already sees a closed port with nothing to
    // read.
    open_ = false;
    pending_.clear();
    if (platform::ModalGuard::active()) {
        platform::ModalGuard::defer(this, 1, [this] { emit portLost(); });
        return;
    }
    emit portLost();
}

void FakeSerialControl::raiseLateReceiveEvent(const QByteArray& text) {
    pending_ = text;
    emit comm();
    // Whatever the handler did not take is dropped, so it cannot turn up in a later read.
    pending_.clear();
}

FakePlatform::FakePlatform() {
    previous_ = platform::installServices(platform::Services{this, this, this, this});
}

FakePlatform::~FakePlatform() { platform::installServices(previous_); }

std::unique_ptr<platform::SerialControl> FakePlatform::create() {
    auto control = std::make_unique<FakeSerialControl>(wire, failingPorts, failSettings);
    // The caller owns the control. The QPointer kept here turns null when the control is
    // destroyed, which is how port() and livePorts() pass over it.
    ports_.emplace_back(control.get());
    return control;
}

void FakePlatform::pause(int ms) {
    wire.pause(ms);
    ++pauses;
    if (!duringPause) return;
    // The current pause is already in the log, so starting at -1 makes the first one index 0.
    // Clearing the wire restarts this index but not the pauses counter.
    int index = -1;
    for (const std::string& e : wire.entries())
        if (e.rfind("pause ", 0) == 0) ++index;
    duringPause(index);
}

void FakePlatform::show(QWidget*, const QString& text, platform::BoxIcon icon, const QString& title) {
    platform::ModalGuard guard;
    boxes.push_back(RecordedBox{text, icon, title});
    if (whileBoxOpen) whileBoxOpen(boxes.back());
}

void FakePlatform::setHourglass(bool hourglass) {
    hourglass_ = hourglass;
    pointerHistory.push_back(hourglass);
}

FakeSerialControl* FakePlatform::port() const {
    for (auto it = ports_.rbegin(); it != ports_.rend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

std::vector<FakeSerialControl*> FakePlatform::livePorts() const {
    std::vector<FakeSerialControl*> out;
    for (const auto& p : ports_)
        if (p) out.push_back(p.data());
    return out;
}

int FakePlatform::openPortCount() const {
    int n = 0;
    for (FakeSerialControl* p : livePorts())
        if (p->portOpen()) ++n;
    return n;
}

}  // namespace fakes
