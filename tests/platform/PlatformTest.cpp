#include "platform/Layout.h"
#include "platform/ModalGuard.h"
#include "platform/QtSerialControl.h"
#include "platform/RotatedLabel.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <pty.h>
#include <termios.h>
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

// A raw pseudo-terminal that "Com 4" names for the test's lifetime; the test
// plays the console on its master side.
struct Com4Pty {
    Com4Pty() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        qputenv("QK_COM4", name);
    }
    ~Com4Pty() {
        qunsetenv("QK_COM4");
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    // Opens `port` on "Com 4" as a console window does.
    static bool open(QtSerialControl& port) {
        port.setCommPort(4);
        port.setPortOpen(true);
        port.setRThreshold(1);
        return port.portOpen() && port.setSettings(QStringLiteral("9600,N,8,1"));
    }
    int master = -1, slave = -1;
};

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

TEST(BusyPointerTest, OneRestoreEndsTheHourglass) {
    BusyPointer& pointer = *services().pointer;
    pointer.setHourglass(true);
    pointer.setHourglass(true);
    EXPECT_TRUE(QApplication::overrideCursor());
    pointer.setHourglass(false);
    EXPECT_FALSE(pointer.hourglass());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(LayoutTest, FifteenTwipsToAPixelAt96Dpi) {
    const qreal scale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
    EXPECT_EQ(twips(1440), qRound(96 * scale));
    EXPECT_EQ(twipsRect(150, 300, 1500, 240), QRect(qRound(10 * scale), qRound(20 * scale),
                                                    qRound(100 * scale), qRound(16 * scale)));
}

TEST(LayoutTest, SelectComboQuietlyRaisesNoSelectionHandler) {
    QComboBox list;
    list.addItems({"a", "b", "c", "d"});
    list.setCurrentIndex(0);
    int raised = 0;
    QObject::connect(&list, &QComboBox::currentIndexChanged, [&] { ++raised; });
    QObject::connect(&list, &QComboBox::activated, [&] { ++raised; });
    const std::pair<int, int> cases[] = {{2, 2}, {0, 0}, {4, -1}, {1, 1}, {-1, -1}};
    for (const auto& [index, selected] : cases) {
        SelectComboQuietly(&list, index);
        EXPECT_EQ(list.currentIndex(), selected) << index;
    }
    EXPECT_EQ(raised, 0);
}

TEST(LayoutTest, ProportionalResizeScalesControlsAndFonts) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(20, 10, 40, 20);
    QFont f = button->font();
    f.setPointSizeF(10);
    button->setFont(f);
    ProportionalResize resize(&window);
    resize.captureDesign();
    window.show();
    window.resize(400, 300);
    QApplication::sendPostedEvents();
    EXPECT_EQ(button->geometry(), QRect(40, 30, 80, 60));
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 20.0);
    window.resize(200, 100);
    EXPECT_EQ(button->geometry(), QRect(20, 10, 40, 20));
}

TEST(RotatedLabelTest, IsTallerThanWideForItsText) {
    RotatedLabel label(QStringLiteral("Input A Channel ON"));
    const QSize hint = label.sizeHint();
    EXPECT_GT(hint.height(), hint.width());
}
