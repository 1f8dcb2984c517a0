#include "QueuedInput.h"
#include "RawPty.h"
#include "platform/BusySection.h"
#include "platform/GuardedTimer.h"
#include "platform/ModalGuard.h"
#include "platform/QtSerialControl.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSerialPort>
#include <QTest>
#include <QWheelEvent>

#include <poll.h>
#include <unistd.h>

using namespace platform;

TEST(SettingsTest, ParsesLineSettingsAndRefusesOthers) {
    const std::optional<LineSettings> s = parseSettings(QStringLiteral("9600,N,8,1"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->baud, 9600);
    EXPECT_EQ(s->parity, 'N');
    EXPECT_EQ(s->dataBits, 8);
    EXPECT_EQ(s->stopBits, 1);
    for (const char* bad : {"", "9600", "9600,N,8", "9600,X,8,1", "fast,N,8,1", "9600,N,9,1", "9600,N,8,3",
                            "0,N,8,1", "9600,N,8,1,1"})
        EXPECT_FALSE(parseSettings(QString::fromLatin1(bad))) << bad;
}

TEST(SettingsTest, ComPortsNameTheirDevicesUnlessTheEnvironmentSaysOtherwise) {
    qunsetenv("QK_COM3");
    EXPECT_EQ(devicePathForComPort(3), QStringLiteral("/dev/ttyS2"));
    qputenv("QK_COM3", "/dev/pts/7");
    EXPECT_EQ(devicePathForComPort(3), QStringLiteral("/dev/pts/7"));
    qunsetenv("QK_COM3");
}

TEST(SerialControlTest, AClosedPortTakesNoWriteAndNoSettings) {
    QtSerialControl port;
    port.output("[050B\r");
    EXPECT_FALSE(port.portOpen());
    EXPECT_FALSE(port.setSettings(QStringLiteral("9600,N,8,1")));
    EXPECT_TRUE(port.input().isEmpty());
}

TEST(ModalGuardTest, DeferredWorkRunsInOrderAfterTheHandlerAndAfterEveryLaterBox) {
    QStringList order;
    QObject window;
    {
        ModalGuard box;
        ModalGuard::defer(&window, 0, [&] { order << "receive"; });
        ModalGuard::defer(&window, 1, [&] { order << "tick"; });
        ModalGuard::defer(&window, 0, [&] { order << "receive twice"; });
        auto* closed = new QObject;
        ModalGuard::defer(closed, 0, [&] { order << "closed window"; });
        delete closed;
    }
    order << "after the box";
    // Work that comes now queues behind what waits.
    EXPECT_TRUE(ModalGuard::active());
    ModalGuard::defer(&window, 2, [&] { order << "later"; });
    {
        // The same handler opens another box, whose event loop runs.
        ModalGuard second;
        QCoreApplication::processEvents();
        order << "second box closed";
    }
    order << "handler ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ModalGuard::active(); }, 3000));
    EXPECT_EQ(order, (QStringList{"after the box", "second box closed", "handler ends", "receive", "tick", "later"}));
}

// A control that notes the input it gets in a log shared with others.
class InputLog : public QWidget {
public:
    InputLog(const QString& name, QStringList& log, QWidget* parent) : QWidget(parent), name_(name), log_(log) {}
    std::function<void()> onPress;

protected:
    bool event(QEvent* e) override {
        const char* what = nullptr;
        switch (e->type()) {
            case QEvent::MouseButtonPress: what = "press"; break;
            case QEvent::MouseButtonDblClick: what = "double click"; break;
            case QEvent::MouseButtonRelease: what = "release"; break;
            case QEvent::MouseMove: what = "drag"; break;
            case QEvent::KeyPress: what = "key press"; break;
            case QEvent::KeyRelease: what = "key release"; break;
            case QEvent::Wheel: what = "wheel"; break;
            case QEvent::ContextMenu: what = "context menu"; break;
            default: return QWidget::event(e);
        }
        log_ << name_ + QLatin1Char(' ') + QLatin1String(what);
        e->accept();
        if (e->type() == QEvent::MouseButtonPress && onPress) onPress();
        return true;
    }

private:
    QString name_;
    QStringList& log_;
};

// What the user did while a handler paused or wrote: presses, double clicks,
// keys pressed and wheel turns are gone; releases and the window's closing
// come after the handler, once each, in their order, behind the receive
// event that came before them; nothing is handled inside the handler.
TEST(BusySectionTest, InputQueuedWhileBusyIsDroppedOrHeldUntilTheHandlerHasFinished) {
    QStringList log;
    QWidget window;
    window.resize(300, 100);
    auto* pressed = new InputLog(QStringLiteral("pressed"), log, &window);
    pressed->setGeometry(10, 10, 80, 40);
    auto* other = new InputLog(QStringLiteral("other"), log, &window);
    other->setGeometry(100, 10, 80, 40);
    auto* doomed = new InputLog(QStringLiteral("doomed"), log, &window);
    doomed->setGeometry(190, 10, 80, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList handlerSaw;
    bool windowOpenAtHandlerEnd = false;
    GuardedTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &GuardedTimer::timeout, [&] { log << "tick"; });

    // As the windowing system delivers it: to the window, which passes it on.
    // A move drags with `button` held.
    auto toWindow = [&](QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at = w->geometry().center();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QCoreApplication::postEvent(window.windowHandle(),
                                    new QMouseEvent(type, at, at, window.mapToGlobal(at),
                                                    type == QEvent::MouseMove ? Qt::NoButton : button, held,
                                                    Qt::NoModifier));
    };

    // The handler of the press on `pressed` pauses twice.
    pressed->onPress = [&] {
        {
            BusySection pause;
            tick.start(0);
            ModalGuard::defer(&window, 0, [&] { log << "receive"; });
            toWindow(pressed, QEvent::MouseMove);
            toWindow(pressed, QEvent::MouseButtonRelease);
            toWindow(other, QEvent::MouseButtonPress);
            toWindow(other, QEvent::MouseButtonRelease);
            toWindow(other, QEvent::MouseButtonPress, Qt::RightButton);
            QCoreApplication::postEvent(
                window.windowHandle(),
                new QWheelEvent(other->geometry().center(), window.mapToGlobal(other->geometry().center()), QPoint(),
                                QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
            QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
            // Posted to the control itself.
            queued::secondClick(other);
            queued::key(other, Qt::Key_Space);
            QCoreApplication::postEvent(other, new QContextMenuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                                                     other->mapToGlobal(QPoint(1, 1))));
            QCoreApplication::postEvent(doomed, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
        }
        {
            BusySection pause;
        }
        handlerSaw = log;
        windowOpenAtHandlerEnd = window.isVisible();
        delete doomed;
    };
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, pressed->geometry().center());
    EXPECT_EQ(handlerSaw, QStringList{"pressed press"});
    EXPECT_TRUE(windowOpenAtHandlerEnd);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !ModalGuard::active() && log.contains("tick"); }, 3000));
    // The window passes on no release whose press it dropped; the release
    // posted to the control itself reaches it.
    EXPECT_EQ(log, (QStringList{"pressed press", "receive", "pressed drag", "pressed release", "other release",
                                "other key release", "tick"}));
    EXPECT_FALSE(window.isVisible());
}

// A raw pseudo-terminal that "Com 4" names for the test's lifetime; the test
// plays the console on its master side.
struct Com4Pty : RawPty {
    Com4Pty() {
        if (master >= 0) qputenv("QK_COM4", path.c_str());
    }
    ~Com4Pty() { qunsetenv("QK_COM4"); }
    // Opens `port` on "Com 4" as a console window does.
    static bool open(QtSerialControl& port) {
        port.setCommPort(4);
        port.setPortOpen(true);
        port.setRThreshold(1);
        return port.portOpen() && port.setSettings(QStringLiteral("9600,N,8,1"));
    }
};

// The reply to a request of a window closed just before stays in the line's
// buffer; the window that opens the port next asked for none of it.
TEST(SerialControlTest, WhatCameBeforeThePortWasOpenedIsNotTaken) {
    Com4Pty pty;
    ASSERT_GE(pty.master, 0);
    ASSERT_EQ(::write(pty.master, "[0502150800\r", 12), 12);
    QtSerialControl port;
    ASSERT_TRUE(Com4Pty::open(port));
    QByteArray received;
    QObject::connect(&port, &SerialControl::comm, [&] { received += port.input(); });
    ASSERT_EQ(::write(pty.master, "[0502010000\r", 12), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.endsWith("\r"); }, 3000));
    EXPECT_EQ(received, "[0502010000\r");
}

// What the control took in and handed to no receive event before its port
// was closed (the late reply to a closed window, come while a box was open)
// answers nothing that the next opening of the port asked for.
TEST(SerialControlTest, WhatCameBeforeThePortWasClosedIsNotTakenOnceItIsOpenedAgain) {
    Com4Pty pty;
    ASSERT_GE(pty.master, 0);
    QtSerialControl port;
    ASSERT_TRUE(Com4Pty::open(port));
    QByteArray received;
    QObject::connect(&port, &SerialControl::comm, [&] { received += port.input(); });
    {
        ModalGuard box;
        ASSERT_EQ(::write(pty.master, "[0508010200FF\r", 14), 14);
        ASSERT_TRUE(QTest::qWaitFor([&] { return port.peek() == "[0508010200FF\r"; }, 3000));
        port.setPortOpen(false);
    }
    ASSERT_TRUE(Com4Pty::open(port));
    EXPECT_TRUE(port.peek().isEmpty());
    ASSERT_EQ(::write(pty.master, "[050801010000\r", 14), 14);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.endsWith("\r"); }, 3000));
    EXPECT_EQ(received, "[050801010000\r");
}

TEST(SerialControlTest, NoReceiveEventRunsWhileAFrameIsBeingWritten) {
    // A line whose far end reads nothing: a long enough frame fills it, and
    // the control has to wait for it to drain while an answer is waiting.
    Com4Pty pty;
    ASSERT_GE(pty.master, 0);
    {
        QtSerialControl port;
        ASSERT_TRUE(Com4Pty::open(port));
        bool writing = false;
        int duringWrite = 0;
        QByteArray received;
        QObject::connect(&port, &SerialControl::comm, [&] {
            if (writing) ++duringWrite;
            received += port.input();
        });
        ASSERT_EQ(::write(pty.master, "[050B02\r", 8), 8);
        writing = true;
        port.output(QByteArray(1 << 20, 'x'));
        writing = false;
        EXPECT_EQ(duringWrite, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received == "[050B02\r"; }, 3000));
    }
}

// A receive handler that pauses lets the event loop run (the pause takes the
// user's queued input), and the port may read on then: what it read gets its
// own receive event once the handler is done.
TEST(SerialControlTest, TextThatCameWhileTheReceiveHandlerPausedGetsItsOwnReceiveEvent) {
    Com4Pty pty;
    ASSERT_GE(pty.master, 0);
    QtSerialControl port;
    ASSERT_TRUE(Com4Pty::open(port));
    QList<QByteArray> events;
    QObject::connect(&port, &SerialControl::comm, [&] {
        events << port.input();
        if (events.size() == 1) {
            EXPECT_EQ(::write(pty.master, "[050B02\r", 8), 8);
            SendPause();
        }
    });
    ASSERT_EQ(::write(pty.master, "[050B01\r", 8), 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 3000));
    EXPECT_EQ(events, (QList<QByteArray>{"[050B01\r", "[050B02\r"}));
}

TEST(SerialControlTest, PeekShowsWhatTheHeldBackReceiveEventWillTakeAndLeavesIt) {
    Com4Pty pty;
    ASSERT_GE(pty.master, 0);
    QtSerialControl port;
    ASSERT_TRUE(Com4Pty::open(port));
    int events = 0;
    QObject::connect(&port, &SerialControl::comm, [&] { ++events; });
    {
        ModalGuard box;
        ASSERT_EQ(::write(pty.master, "[05N", 4), 4);
        ASSERT_EQ(::write(pty.master, "AK\r", 3), 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return port.peek() == "[05NAK\r"; }, 3000));
        EXPECT_EQ(events, 0);
    }
    EXPECT_EQ(port.peek(), "[05NAK\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events == 1; }, 3000));
    EXPECT_EQ(port.input(), "[05NAK\r");
    EXPECT_TRUE(port.peek().isEmpty());
}

// Another device on the line, one byte to each of the port's reads, while
// no receive event may run: under a box opened from the event loop, and under
// one that the receive handler opens. Each byte waits in the control, none in
// the port (whose buffer would take a block of its own for each), and the
// receive event after the box takes them all.
TEST(SerialControlTest, TextThatComesUnderABoxWaitsInTheControlAndNotInThePort) {
    for (const bool boxFromReceiveHandler : {false, true}) {
        SCOPED_TRACE(boxFromReceiveHandler ? "box from the receive handler" : "box from the event loop");
        Com4Pty pty;
        ASSERT_GE(pty.master, 0);
        QtSerialControl port;
        ASSERT_TRUE(Com4Pty::open(port));
        const QSerialPort* driverSide = port.findChild<QSerialPort*>();
        ASSERT_NE(driverSide, nullptr);
        const QByteArray talk = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
        const auto underBox = [&] {
            ModalGuard box;
            for (const char c : talk) {
                ASSERT_EQ(::write(pty.master, &c, 1), 1);
                // Read by the port (nothing left at our end of the line), and
                // whatever that read raised has run.
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    pollfd p{pty.slave, POLLIN, 0};
                    return poll(&p, 1, 0) == 0 && driverSide->bytesAvailable() == 0;
                }, 2000)) << "the port holds " << driverSide->bytesAvailable() << " bytes";
            }
        };
        QList<QByteArray> events;
        QObject::connect(&port, &SerialControl::comm, [&] {
            events << port.input();
            if (boxFromReceiveHandler && events.size() == 1) underBox();
        });
        if (boxFromReceiveHandler)
            ASSERT_EQ(::write(pty.master, "[", 1), 1);
        else
            underBox();
        const QList<QByteArray> expected = boxFromReceiveHandler ? QList<QByteArray>{"[", talk} : QList<QByteArray>{talk};
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() == expected.size(); }, 3000));
        EXPECT_EQ(events, expected);
    }
}

TEST(BusyPointerTest, OneRestoreEndsTheHourglass) {
    BusyPointer& pointer = *services().pointer;
    pointer.setHourglass(true);
    pointer.setHourglass(true);
    EXPECT_TRUE(QApplication::overrideCursor());
    pointer.setHourglass(false);
    EXPECT_FALSE(pointer.hourglass());
    EXPECT_FALSE(QApplication::overrideCursor());
}
