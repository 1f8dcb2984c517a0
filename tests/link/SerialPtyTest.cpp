// The link through the real Qt serial port, with a pseudo-terminal standing in
// for the console's line.

#include "FakeMainWindow.h"
#include "LinkFormDriver.h"
#include "RawPty.h"
#include "RecordedBoxes.h"
#include "forms/ChildForm.h"
#include "link/ConsoleFrame.h"
#include "link/ConsoleLink.h"
#include "link/ConsoleSelectionForm.h"
#include "link/ModuleVariables.h"
#include "platform/QtSerialControl.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace qk;
using Clock = std::chrono::steady_clock;

namespace {

// The far end of the line: reads what the program writes, with arrival times.
class FarEnd {
public:
    FarEnd() {
        if (ok()) reader_ = std::thread([this] { read(); });
    }
    ~FarEnd() { hangUp(); }
    // The far end goes away, as a device does when it is unplugged.
    void hangUp() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (pty_.master >= 0) close(pty_.master);
        pty_.master = -1;
    }
    bool ok() const { return !pty_.path.empty(); }
    const std::string& path() const { return pty_.path; }
    void write(const std::string& text) { (void)::write(pty_.master, text.data(), text.size()); }
    // True once what the far end wrote waits at the program's end of the line,
    // unread (nothing is taken from it here).
    bool waitingAtProgram(int ms = 2000) {
        pollfd p{pty_.slave, POLLIN, 0};
        return poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
    }
    // Bytes received so far, each with the time it arrived.
    std::vector<std::pair<char, Clock::time_point>> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    void read() {
        while (!stop_) {
            pollfd p{pty_.master, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[256];
            const ssize_t n = ::read(pty_.master, buf, sizeof buf);
            if (n <= 0) continue;
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) received_.emplace_back(buf[i], now);
        }
    }
    RawPty pty_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::pair<char, Clock::time_point>> received_;
};

bool waitFor(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Console 5 on "Com 2", which is the pseudo-terminal of `far`.
void chooseFarEnd(const FarEnd& far) {
    qputenv("QK_COM2", QByteArray::fromStdString(far.path()));
    Module1::reset();
    Module1::ComPort = 2;
    Module1::setConsole(5);
}

// A window's link to console 5 over a fresh pseudo-terminal, the boxes it
// shows recorded.
struct LinkOverPty {
    LinkOverPty() { chooseFarEnd(far); }
    FarEnd far;
    ChildForm window;
    ConsoleLink link{&window, RefusalForm::Full};
    fakes::RecordedBoxes boxes;
};

TEST(SerialPtyTest, FramesArriveWholeAndPacedAndRepliesFormOneLine) {
    LinkOverPty pty;
    ASSERT_TRUE(pty.far.ok());
    FarEnd& far = pty.far;
    ConsoleLink& link = pty.link;
    QStringList lines;
    link.setLineHandler([&](const ReplyLine& line) { lines << line.text(); });
    ASSERT_TRUE(link.OpenConsolePort());
    EXPECT_EQ(link.port().settings(), QStringLiteral("9600,N,8,1"));

    const QByteArray frames[] = {ReadRequest(Command::Termination),
                                 ConsoleFrame(Command::Termination, {}, QStringLiteral("01")),
                                 ConsoleFrame(Command::AltRouting, {"03", "05"}, QStringLiteral("0200"))};
    // The real pause, which first notes whether the frame before it has
    // already reached the far end: it must not wait in our own buffer.
    struct CheckingPauser : platform::Pauser {
        FarEnd* far = nullptr;
        platform::Pauser* real = nullptr;
        size_t expectedBytes = 0;
        std::vector<bool> frameWasOut;
        void pause(int ms) override {
            const auto deadline = Clock::now() + std::chrono::seconds(1);
            while (far->received().size() < expectedBytes && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            frameWasOut.push_back(far->received().size() >= expectedBytes);
            real->pause(ms);
        }
    } pauser;
    pauser.far = &far;
    pauser.real = platform::services().pauser;
    const platform::Services previous = platform::installServices(platform::Services{nullptr, &pauser, nullptr, nullptr});
    for (const QByteArray& frame : frames) {
        link.send(frame);
        pauser.expectedBytes += size_t(frame.size());
        platform::SendPause();
    }
    platform::installServices(previous);
    EXPECT_EQ(pauser.frameWasOut, (std::vector<bool>{true, true, true}));

    const QByteArray expected = frames[0] + frames[1] + frames[2];
    ASSERT_TRUE(waitFor([&] { return far.received().size() >= size_t(expected.size()); }));
    const auto bytes = far.received();
    QByteArray got;
    for (const auto& b : bytes) got.append(b.first);
    EXPECT_EQ(got, expected);
    // Each frame was out before its pause began, so the next one arrives at
    // least a pause after the last byte of the one before.
    const size_t second = size_t(frames[0].size());
    const size_t third = second + size_t(frames[1].size());
    using std::chrono::milliseconds;
    EXPECT_GE(bytes[second].second - bytes[second - 1].second, milliseconds(35));
    EXPECT_GE(bytes[third].second - bytes[third - 1].second, milliseconds(35));

    // A reply in pieces: each piece is taken into the buffer by a read of its
    // own before the next one is on the line.
    QString taken;
    for (const char* piece : {"[05", "0B0", "2"}) {
        far.write(piece);
        taken += QLatin1String(piece);
        ASSERT_TRUE(waitFor([&] { return link.buffer().text() == taken; })) << piece;
    }
    far.write("\r");
    ASSERT_TRUE(waitFor([&] { return !lines.isEmpty(); }));
    EXPECT_EQ(lines, QStringList{QStringLiteral("[050B02\r")});

    link.closeAtUnload();
    EXPECT_FALSE(link.portOpen());
    link.send(frames[0]);  // dropped, no error
}

TEST(SerialPtyTest, ARefusalThatCameBeforeAWriteIsSeenBeforeItAndHandledAfterTheHandler) {
    LinkOverPty pty;
    ASSERT_TRUE(pty.far.ok());
    FarEnd& far = pty.far;
    ConsoleLink& link = pty.link;
    fakes::RecordedBoxes& boxes = pty.boxes;
    ASSERT_TRUE(link.OpenConsolePort());

    // A handler pauses, then writes. The console refuses as the pause ends,
    // after the pause's own turn of the event loop (which, with some event
    // dispatchers, reads the port): nothing reads the answer in before the
    // write but the write's own check.
    link.pause();
    far.write("NAK");
    ASSERT_TRUE(far.waitingAtProgram());

    EXPECT_TRUE(link.refusalWaiting());
    link.send(ConsoleFrame(Command::Termination, {}, QStringLiteral("01")));
    // Seen, not handled: the refusal waits for the handler to end.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(link.portOpen());

    ASSERT_TRUE(waitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Incorrect Communication With Console")});
    EXPECT_FALSE(link.portOpen());
    EXPECT_TRUE(far.received().empty());
}

// The port's own read notification, delivered as the event loop delivers it
// when it found the line ready at the start of its turn. A read that finds
// nothing then reports whatever error the thread saw last: `staleErrno`.
void notifyPortOfInput(platform::SerialControl& port, int staleErrno) {
    auto* notification = port.findChild<QSocketNotifier*>();
    ASSERT_NE(notification, nullptr);
    ASSERT_EQ(notification->type(), QSocketNotifier::Read);
    QEvent activated(QEvent::SockAct);
    errno = staleErrno;
    QCoreApplication::sendEvent(notification, &activated);
}

// Handles whatever the event loop has for the program until `done`, then
// what is queued by then.
bool settleUntil(const std::function<bool()>& done) {
    const bool ok = waitFor(done);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return ok;
}

TEST(SerialPtyTest, TextTakenInBeforeThePortsNotificationOfTheSameTurnIsNoLostPort) {
    const struct {
        const char* name;
        int staleErrno;  // as a read error, and as a resource error
    } errors[] = {{"read error", ENOTTY}, {"resource error", EAGAIN}};
    const struct {
        const char* text;
        bool notifiedAfterReceive;  // the turn handles the receive event it raised first
    } cases[] = {{"NAK", false}, {"[050B01\r", false}, {"[050B01\r", true}};
    const QByteArray write = ConsoleFrame(Command::Termination, {}, QStringLiteral("01"));
    for (const auto& error : errors)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(error.name) + ", " + c.text + (c.notifiedAfterReceive ? ", after" : ""));
            LinkOverPty pty;
            ASSERT_TRUE(pty.far.ok());
            FarEnd& far = pty.far;
            ConsoleLink& link = pty.link;
            fakes::RecordedBoxes& boxes = pty.boxes;
            QStringList lines;
            link.setLineHandler([&](const ReplyLine& line) { lines << line.text(); });
            ASSERT_TRUE(link.OpenConsolePort());

            // The text is on the line when a handler run from the event loop
            // ends an edit: its check of what waits takes the text in. Then
            // the same turn of the loop delivers the port's notification.
            far.write(c.text);
            ASSERT_TRUE(far.waitingAtProgram());
            link.send(write);
            if (c.notifiedAfterReceive) {
                ASSERT_TRUE(waitFor([&] { return lines.size() == 1; }));
            }
            notifyPortOfInput(link.port(), error.staleErrno);

            if (QByteArray(c.text) == "NAK") {
                // The refusal and its box alone; the edit was not written.
                ASSERT_TRUE(settleUntil([&] { return !boxes.texts.isEmpty(); }));
                EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Incorrect Communication With Console")});
                EXPECT_FALSE(link.portOpen());
                EXPECT_TRUE(far.received().empty());
                continue;
            }
            // The reply is taken, the edit went out, and the link goes on:
            // the port still reports what comes next.
            ASSERT_TRUE(settleUntil([&] { return lines.size() == 1; }));
            EXPECT_EQ(lines, QStringList{QStringLiteral("[050B01\r")});
            ASSERT_TRUE(waitFor([&] { return far.received().size() == size_t(write.size()); }));
            far.write("[050B00\r");
            ASSERT_TRUE(waitFor([&] { return lines.size() == 2; }));
            EXPECT_EQ(lines.back(), QStringLiteral("[050B00\r"));
            EXPECT_TRUE(link.portOpen());
            EXPECT_TRUE(boxes.texts.isEmpty());
        }
}

// Another device on the line talks while "Console not found" is open: first
// one byte to each of the port's reads, then a large backlog. Nothing of it
// waits in the port, whose buffer would take a block for each read; after the
// box one receive event takes it all, the window handles it as it handles any
// buffer, and a console's answer after it is taken as its own line.
TEST(SerialPtyTest, ALineThatTalksWhileABoxIsOpenWaitsInTheControlAndIsTakenInOneEventAfterIt) {
    LinkOverPty pty;
    ASSERT_TRUE(pty.far.ok());
    FarEnd& far = pty.far;
    fakes::FakeMainWindow main;
    ConsoleSelectionForm form;
    form.show();
    form.load();
    platform::SerialControl& control = form.link().port();
    const QSerialPort* driverSide = control.findChild<QSerialPort*>();
    ASSERT_NE(driverSide, nullptr);
    QSignalSpy receiveEvents(&control, &platform::SerialControl::comm);

    const std::string line = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    std::string backlog;
    while (backlog.size() < (1u << 20)) backlog += line;
    const auto takenByThePort = [&] { return !far.waitingAtProgram(0) && driverSide->bytesAvailable() == 0; };
    pty.boxes.whileOpen = [&](const QString&) {
        for (const char c : line) {
            far.write(std::string(1, c));
            ASSERT_TRUE(waitFor(takenByThePort)) << "the port holds " << driverSide->bytesAvailable() << " bytes";
        }
        for (size_t at = 0; at < backlog.size(); at += 4096) {
            far.write(backlog.substr(at, 4096));
            ASSERT_TRUE(waitFor(takenByThePort)) << "the port holds " << driverSide->bytesAvailable() << " bytes";
        }
        EXPECT_EQ(receiveEvents.count(), 0);
    };
    drive::clickEntry(form.list(), 4);
    drive::click(form.selectButton());
    ASSERT_TRUE(waitFor([&] { return !pty.boxes.texts.isEmpty(); }));
    EXPECT_EQ(pty.boxes.texts, QStringList{QString::fromLatin1(kConsoleNotFound)});

    ASSERT_TRUE(settleUntil([&] { return receiveEvents.count() == 1; }));
    EXPECT_EQ(receiveEvents.count(), 1);
    EXPECT_TRUE(control.peek().isEmpty());
    EXPECT_TRUE(form.selectButton()->isEnabled());
    far.write("[05011234\r");
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    EXPECT_TRUE(main.caption.contains("Console Number 5 "));
    std::string sent;
    for (const auto& b : far.received()) sent += b.first;
    EXPECT_EQ(sent, "[0501\r");
}

TEST(SerialPtyTest, APortThatDoesNotExistIsNotOpened) {
    qputenv("QK_COM4", "/dev/does-not-exist-qk");
    Module1::reset();
    Module1::ComPort = 4;
    ChildForm window;
    ConsoleLink link(&window, RefusalForm::Full);
    fakes::RecordedBoxes boxes;
    EXPECT_FALSE(link.OpenConsolePort());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("PC Comm Port Not Available")});
    EXPECT_FALSE(link.portOpen());
}

TEST(SerialPtyTest, ALineWhoseFarEndGoesAwayIsReportedLostOnceAndClosed) {
    FarEnd far;
    ASSERT_TRUE(far.ok());
    qputenv("QK_COM3", QByteArray::fromStdString(far.path()));
    platform::QtSerialControl port;
    port.setCommPort(3);
    port.setPortOpen(true);
    ASSERT_TRUE(port.portOpen());
    port.setRThreshold(1);
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,1")));
    QSignalSpy lost(&port, &platform::SerialControl::portLost);
    QSignalSpy comm(&port, &platform::SerialControl::comm);

    far.hangUp();
    ASSERT_TRUE(lost.wait(5000));
    EXPECT_FALSE(port.portOpen());
    // Whatever else the hang-up raised has been handled: still one report.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(comm.count(), 0);
    EXPECT_TRUE(port.input().isEmpty());
    port.output("[050B\r");  // dropped, no error
}

}  // namespace
