#include "QueuedInput.h"
#include "ShownCaption.h"
#include "platform/BandedScrollBarStyle.h"
#include "platform/BusySection.h"
#include "platform/GuardedTimer.h"
#include "platform/Layout.h"
#include "platform/ModalGuard.h"
#include "platform/QtSerialControl.h"
#include "platform/RotatedLabel.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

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
    // The offscreen screen the suite runs on has 96 logical dots per inch.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    EXPECT_EQ(twips(1440), 96);
    EXPECT_EQ(twipsRect(150, 300, 1500, 240), QRect(10, 20, 100, 16));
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

// The window's controls and those inside its frames scale with it; what a
// control is made of inside (the area of a text box, the field of a list) it
// lays out itself, within its own bounds at every size.
TEST(LayoutTest, ProportionalResizeLeavesTheInsideOfAControlToTheControl) {
    QWidget window;
    window.resize(200, 100);
    auto* frame = new QFrame(&window);
    frame->setGeometry(100, 0, 100, 100);
    auto* text = new QPlainTextEdit(&window);
    text->setGeometry(10, 10, 40, 40);
    auto* framedText = new QPlainTextEdit(frame);
    framedText->setGeometry(10, 10, 40, 40);
    auto* list = new QComboBox(frame);
    list->setEditable(true);
    list->setGeometry(10, 60, 80, 30);
    ProportionalResize resize(&window);
    resize.captureDesign();
    window.show();
    for (const QSize size : {QSize(400, 200), QSize(300, 300), QSize(200, 100)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window.resize(size);
        const qreal sx = size.width() / 200.0, sy = size.height() / 100.0;
        EXPECT_EQ(framedText->geometry(), QRect(qRound(10 * sx), qRound(10 * sy), qRound(40 * sx), qRound(40 * sy)));
        for (QPlainTextEdit* box : {text, framedText})
            EXPECT_TRUE(box->rect().contains(box->viewport()->geometry())) << box->viewport()->geometry().width();
        EXPECT_TRUE(list->rect().contains(list->lineEdit()->geometry())) << list->lineEdit()->geometry().width();
    }
}

// A box or option button whose caption has no room beside its indicator at the
// design size shows none at any size, and keeps it as its accessible name; one
// with room for some or all of its caption keeps showing it.
TEST(LayoutTest, ProportionalResizeShowsNoCaptionThatHadNoRoomAtTheDesignSize) {
    QWidget window;
    window.resize(400, 200);
    const struct {
        const char* name;
        QAbstractButton* button;
        int width;
        bool shown;
    } cases[] = {
        {"box without room", new QCheckBox(QStringLiteral("Check1"), &window), 17, false},
        {"option without room", new QRadioButton(QStringLiteral("Option1"), &window), 17, false},
        {"box with room for part", new QCheckBox(QStringLiteral("Switch 1 is Momentary"), &window), 60, true},
        {"box with room", new QCheckBox(QStringLiteral("Cue Exclusive"), &window), 200, true},
        {"option with room", new QRadioButton(QStringLiteral("Com 1"), &window), 100, true},
    };
    int top = 0;
    for (const auto& c : cases) {
        c.button->setGeometry(0, top, c.width, 17);
        top += 30;
    }
    ProportionalResize resize(&window);
    resize.captureDesign();
    window.show();
    for (const QSize size : {QSize(400, 200), QSize(1000, 500), QSize(1600, 400)}) {
        window.resize(size);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            EXPECT_EQ(showsCaption(c.button), c.shown);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.button);
            ASSERT_TRUE(accessible);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cases[0].button)->text(QAccessible::Name), QStringLiteral("Check1"));
}

// A scroll bar that paints itself as on a screen of `ratio` device pixels to
// a pixel: on an image of that scale, as its paint event does on the screen.
class ScaledBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    // Painted by its own style, or by `by`.
    QImage paintedAt(qreal ratio, const QStyle* by = nullptr) const {
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionSlider option;
        initStyleOption(&option);
        (by ? by : style())->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        return image;
    }
};

// A bar of the banded style that holds the focus shows a frame two pixels
// wide in the highlight colour on all four sides, and inside it the pixels
// it has without the focus, which are the application's style's own: drawn
// in bands, and drawn in one piece (on a screen scaled by other than one or
// two, or a bar short enough for one band).
TEST(BandedScrollBarStyleTest, ABarThatHoldsTheFocusIsFramedOnAllFourSides) {
    QStyle* banded = bandedScrollBarStyle();
    ASSERT_TRUE(banded);
    const QStyle* base = static_cast<QProxyStyle*>(banded)->baseStyle();
    QWidget window;
    window.resize(120, 480);
    auto* bar = new ScaledBar(Qt::Vertical, &window);
    bar->setStyle(banded);
    bar->setRange(0, 100);
    bar->setValue(30);
    bar->setFocusPolicy(Qt::StrongFocus);
    auto* other = new QPushButton(QStringLiteral("OK"), &window);
    other->setGeometry(60, 10, 50, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    const struct {
        const char* drawn;
        qreal ratio;
        int height;
    } cases[] = {
        {"in bands", 1.0, 400},
        {"in bands, at twice the scale", 2.0, 400},
        {"in two bands", 1.0, 120},
        {"in one piece, at one and a half times the scale", 1.5, 400},
        {"in one piece, short", 1.0, 80},
        {"in one piece, short, at twice the scale", 2.0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        // An even width puts the frame's sides on whole device pixels at every scale.
        bar->setGeometry(10, 10, 20, c.height);
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->hasFocus(); }));
        const QImage plain = bar->paintedAt(c.ratio);
        EXPECT_TRUE(plain == bar->paintedAt(c.ratio, base));
        bar->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }));
        const QImage framed = bar->paintedAt(c.ratio);
        ASSERT_EQ(framed.size(), plain.size());

        // The frame's width in device pixels; the pixels of each side that
        // are not the highlight colour, and those inside that changed.
        const int frame = qRound(2 * c.ratio);
        int missing[4] = {0, 0, 0, 0};  // top, bottom, left, right
        int insideChanged = 0;
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                const QRgb pixel = framed.pixel(x, y);
                const bool on[4] = {y < frame, y >= framed.height() - frame, x < frame, x >= framed.width() - frame};
                for (int side = 0; side < 4; ++side) missing[side] += on[side] && pixel != highlight;
                if (!on[0] && !on[1] && !on[2] && !on[3]) insideChanged += pixel != plain.pixel(x, y);
            }
        EXPECT_EQ(missing[0], 0) << "top";
        EXPECT_EQ(missing[1], 0) << "bottom";
        EXPECT_EQ(missing[2], 0) << "left";
        EXPECT_EQ(missing[3], 0) << "right";
        EXPECT_EQ(insideChanged, 0);
    }
}

TEST(RotatedLabelTest, IsTallerThanWideForItsText) {
    RotatedLabel label(QStringLiteral("Input A Channel ON"));
    const QSize hint = label.sizeHint();
    EXPECT_GT(hint.height(), hint.width());
}
