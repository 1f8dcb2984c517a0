/*
 * Pauses, message boxes, the wait cursor and serial ports are reached through one table of
 * pointers, filled with the Qt implementations on first use. The free functions at the end look
 * the table up on each call, so a replacement takes effect from the next call. The table does not
 * own what it points to: an installed object must outlive its use. SendPause and the Qt message
 * box hold a guard while they block, which keeps deferred receive and timer work back.
 */
#include "platform/Services.h"

#include "platform/BusySection.h"
#include "platform/ModalGuard.h"
#include "platform/QtSerialControl.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QThread>

#include <thread>

namespace platform {
namespace {

class QtPauser : public Pauser {
public:
    void pause(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    void pauseSince(std::chrono::steady_clock::time_point since, int ms) override {
        // Waits only for what is left: with ms 50 and a start 30 ms ago it sleeps about 20 ms, and
        // not at all once the moment has passed.
        std::this_thread::sleep_until(since + std::chrono::milliseconds(ms));
    }
};

class QtMessageBoxes : public MessageBoxes {
public:
    void show(QWidget* parent, const QString& text, BoxIcon icon, const QString& title) override {
        QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
        switch (icon) {
            case BoxIcon::Information: qtIcon = QMessageBox::Information; break;
            case BoxIcon::Warning: qtIcon = QMessageBox::Warning; break;
            case BoxIcon::Critical: qtIcon = QMessageBox::Critical; break;
            case BoxIcon::Question: qtIcon = QMessageBox::Question; break;
            case BoxIcon::None: break;
        }
        QMessageBox box(qtIcon, title.isEmpty() ? applicationTitle() : title, text,
                        QMessageBox::Ok, parent);
        // Must be held before exec(), whose nested event loop can raise receive and timer
        // handlers.
        ModalGuard guard;
        box.exec();
    }
};

class QtBusyPointer : public BusyPointer {
public:
    void setHourglass(bool hourglass) override {
        // Qt stacks override cursors, so a repeated true would push a second one that a single
        // restore leaves showing.
        if (hourglass == hourglass_) return;
        hourglass_ = hourglass;
        if (!qApp) return;
        if (hourglass)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    }
    bool hourglass() const override { return hourglass_; }

private:
    bool hourglass_ = false;
};

Services qtServices() {
    // Function statics, so every call hands out the same four objects and the pointer's hourglass
    // state survives a swap of services.
    static QtSerialFactory serial;
    static QtPauser pauser;
    static QtMessageBoxes boxes;
    static QtBusyPointer pointer;
    return Services{&serial, &pauser, &boxes, &pointer};
}

Services& current() {
    static Services s = qtServices();
    return s;
}

}  // namespace

Services& services() { return current(); }

Services installServices(const Services& s) {
    // A copy, taken before the table is overwritten; passing it back to this function restores the
    // earlier set.
    const Services previous = current();
    const Services defaults = qtServices();
    // A null member selects the Qt default, not the service installed until now.
    current().serial = s.serial ? s.serial : defaults.serial;
    current().pauser = s.pauser ? s.pauser : defaults.pauser;
    current().boxes = s.boxes ? s.boxes : defaults.boxes;
    current().pointer = s.pointer ? s.pointer : defaults.pointer;
    return previous;
}

const QString& applicationTitle() {
    static const QString title = QStringLiteral("Quorvanta-K Control Software");
    return title;
}

void SendPause() {
    // Whatever the port raises meanwhile waits for the handler that paused;
    // what the user does meanwhile is dropped, or held for after it.
    BusySection pausing;
    // Within a reply's handler the first pause counts from the reply (see
    // PauseCountsFromHere).
    if (const auto since = pausing.countsFrom())
        services().pauser->pauseSince(*since, kSendPauseMs);
    else
        services().pauser->pause(kSendPauseMs);
}

void showMessage(QWidget* parent, const QString& text, BoxIcon icon, const QString& title) {
    services().boxes->show(parent, text, icon, title);
}

void showHourglass() { services().pointer->setHourglass(true); }

void restoreDefaultPointer() { services().pointer->setHourglass(false); }

}  // namespace platform
