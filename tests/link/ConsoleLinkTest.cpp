/*
 * Drives ConsoleLink through a serial double, with a bare window as its owner, and checks the
 * wire, the boxes, the pointer and the main window's events. Text delivered to the port gathers in
 * a reply buffer until a carriage return hands a line to the window's handler, while "NAK" or a
 * lost device ends the link instead. A link must be opened before it sends or receives, and
 * opening it again after such an end takes it up anew. The fixture resets the static values of
 * Module1 and selects console 5, so requests begin with "[05". The last test steps a ReadChain
 * over the same link.
 */
#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "forms/ChildForm.h"
#include "link/ConsoleFrame.h"
#include "link/ConsoleLink.h"
#include "link/ConsoleSelectionForm.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"
#include "link/ReadChain.h"
#include "platform/GuardedTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

using namespace qk;
using ::testing::ElementsAre;

namespace {

// A window that reads three termination-style registers and records lines.
class ProbeForm : public ChildForm {
public:
    // Without an argument the window gets the full refusal, which also disables menus and resets
    // the caption; the tests of the reduced kinds pass theirs in. The handler only records, so
    // `lines` shows how often a line was handed over and with what text.
    explicit ProbeForm(RefusalForm form = RefusalForm::Full) : link(this, form) {
        link.setShowsHourglass(true);
        link.setLineHandler([this](const ReplyLine& line) { lines << line.text(); });
    }
    ConsoleLink link;
    QStringList lines;
};

class ConsoleLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::reset();
        Module1::setConsole(5);
    }
    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

// The order of the four calls is part of the check: threshold and settings come after the port is
// open, the threshold first. The second opening must succeed without adding a fifth call.
TEST_F(ConsoleLinkTest, OpeningAppliesThresholdThenSettingsAfterTheOpen) {
    Module1::ComPort = 3;
    ProbeForm form;
    form.show();
    ASSERT_TRUE(form.link.OpenConsolePort());
    EXPECT_THAT(fake.port()->calls(),
                ElementsAre("CommPort=3", "PortOpen=True", "RThreshold=1", "Settings=9600,N,8,1"));
    // Open already: nothing is set again.
    ASSERT_TRUE(form.link.OpenConsolePort());
    EXPECT_EQ(fake.port()->calls().size(), 4);
    EXPECT_TRUE(fake.boxes.empty());
}

// Runs both ways an opening can fail: the port does not open at all, or it opens and then rejects
// its settings. Both must end alike, so in the second case the port may not be left open.
TEST_F(ConsoleLinkTest, FailedOpeningShowsTheBoxHidesTheWindowAndLoadsTheComPortWindow) {
    for (bool settingsFail : {false, true}) {
        fake.boxes.clear();
        fake.failingPorts = settingsFail ? QSet<int>{} : QSet<int>{1};
        fake.failSettings = settingsFail;
        main.events.clear();
        ProbeForm form;
        form.show();
        // Shown beforehand so that the failure has an hourglass to take away.
        platform::showHourglass();
        bool hiddenWhenComPortLoaded = false;
        // Looks at the window at the moment Form11 is loaded; a check after the call could not
        // tell whether the hiding came first.
        main.onComPortLoad = [&] { hiddenWhenComPortLoaded = !form.isVisible(); };

        EXPECT_FALSE(form.link.OpenConsolePort());
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, QStringLiteral("PC Comm Port Not Available"));
        EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
        EXPECT_TRUE(fake.boxes[0].title.isEmpty());
        EXPECT_TRUE(hiddenWhenComPortLoaded);
        EXPECT_THAT(main.events, ElementsAre("load Form11"));
        EXPECT_FALSE(fake.hourglass());
        EXPECT_FALSE(form.link.portOpen()) << "settings failed: " << settingsFail;
        // Nothing reaches a port that is not open.
        form.link.send(ReadRequest(Command::Termination));
        EXPECT_TRUE(fake.wire.entries().empty());
        form.link.closeAtUnload();
    }
}

// No piece before the carriage return may reach the handler, even when the gathered "[050B01"
// already looks complete. The line handed over keeps its carriage return, and the buffer is empty
// afterwards.
TEST_F(ConsoleLinkTest, ReceiveHandlesALineOnceAtTheCarriageReturn) {
    ProbeForm form;
    ASSERT_TRUE(form.link.OpenConsolePort());
    for (const char* piece : {"[05", "0B0", "1"}) {
        fake.port()->deliver(piece);
        EXPECT_TRUE(form.lines.isEmpty());
    }
    fake.port()->deliver("\r");
    EXPECT_THAT(form.lines, ElementsAre("[050B01\r"));
    EXPECT_TRUE(form.link.buffer().text().isEmpty());
}

// The line is the text up to the first carriage return; the rest of the
// buffer is dropped with it, and a "[" there anchors nothing.
TEST_F(ConsoleLinkTest, ALineIsTheTextUpToItsFirstCarriageReturn) {
    ProbeForm form;
    ASSERT_TRUE(form.link.OpenConsolePort());
    fake.port()->deliver("[050B01\r[050B02\r");
    EXPECT_THAT(form.lines, ElementsAre("[050B01\r"));
    EXPECT_TRUE(form.link.buffer().text().isEmpty());
    // In each burst the first carriage return comes before any "[", so the line it ends is empty
    // or just "Z" and the handler is not called. What follows goes with it: even the third burst,
    // whose tail is a complete frame, leaves the count at 1.
    for (const char* burst : {"\r[050B", "Z\r[050A8103", "Z\r[050A8103\r"}) {
        SCOPED_TRACE(burst);
        fake.port()->deliver(burst);
        EXPECT_EQ(form.lines.size(), 1);
        EXPECT_TRUE(form.link.buffer().text().isEmpty());
    }
    // The carriage return the dropped text was waiting for ends an empty line.
    fake.port()->deliver("\r");
    EXPECT_EQ(form.lines.size(), 1);
    fake.port()->deliver("[050B03\r");
    EXPECT_THAT(form.lines, ElementsAre("[050B01\r", "[050B03\r"));
}

// A line that lost its "[" has nothing to count its fields from: console
// selection takes it neither as an announcement nor as the answer.
TEST_F(ConsoleLinkTest, ALineWithoutBracketSelectsNothing) {
    // Undoes the fixture's console 5, so that an ID taken from the line by mistake would show as
    // something other than 0.
    Module1::reset();
    ConsoleSelectionForm form;
    form.show();
    form.load();
    // Read from the start, this would be console 16 announcing itself.
    fake.port()->deliver("108010A8421\r");
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(form.selectButton()->isEnabled());
    EXPECT_EQ(Module1::ConsoleId, 0);

    // Row 4 is console 5, the ID carried by both answers below. Now that an identification is
    // pending, the line without "[" is tried as an answer; before, it was tried as an
    // announcement.
    drive::clickEntry(form.list(), 4);
    drive::click(form.selectButton());
    // Removes the frames of the selection itself, so that the empty wire below speaks only for the
    // broken line.
    fake.wire.clear();
    // And this console 5's answer.
    fake.port()->deliver("05011032\r");
    EXPECT_TRUE(form.identifyPending());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(main.events.isEmpty());
    EXPECT_TRUE(fake.wire.entries().empty());
    // The line after it is read as usual.
    fake.port()->deliver("[05011032\r");
    EXPECT_FALSE(form.identifyPending());
    EXPECT_FALSE(form.isVisible());
}

// The 50 pieces make 5000 characters without a carriage return, and the bound must hold after each
// of them. Cutting the buffer must keep its newest characters, or a "NAK" that straddles the cut
// would be lost.
TEST_F(ConsoleLinkTest, ALongRunWithoutCarriageReturnStaysBoundedAndARefusalAcrossTheBoundIsSeen) {
    ProbeForm form;
    form.show();
    ASSERT_TRUE(form.link.OpenConsolePort());
    for (int i = 0; i < 50; ++i) {
        fake.port()->deliver(QByteArray(100, 'x'));
        ASSERT_LE(form.link.buffer().text().size(), ReplyBuffer::kMaxLength) << "after piece " << i;
    }
    // Up to one short of the bound; "NA" takes the buffer past it.
    const qsizetype room = ReplyBuffer::kMaxLength - 1 - form.link.buffer().text().size();
    // Fills the buffer to exactly one below the bound, whatever length the earlier cuts left. "NA"
    // then makes it one character too long and forces a cut while the refusal is only two thirds
    // there; "K" completes it only if those two characters were kept.
    if (room > 0) fake.port()->deliver(QByteArray(room, 'x'));
    ASSERT_EQ(form.link.buffer().text().size(), ReplyBuffer::kMaxLength - 1);
    fake.port()->deliver("NA");
    EXPECT_LE(form.link.buffer().text().size(), ReplyBuffer::kMaxLength);
    EXPECT_TRUE(fake.boxes.empty());
    fake.port()->deliver("K");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, QStringLiteral("Incorrect Communication With Console"));
    EXPECT_FALSE(form.link.portOpen());
    EXPECT_TRUE(form.lines.isEmpty());
}

TEST_F(ConsoleLinkTest, RoutingWindowsKeepOneBlankAfterALine) {
    ProbeForm form;
    form.link.setBlankAfterLine(true);
    ASSERT_TRUE(form.link.OpenConsolePort());
    fake.port()->deliver("[0508010A8421\r");
    // The buffer is not empty here but holds the one blank, so the next frame is appended behind
    // it.
    EXPECT_EQ(form.link.buffer().text(), QStringLiteral(" "));
    fake.port()->deliver("[0508010B0000\r");
    // Counting "[" as 0, characters 7 and 8 of "[0508010B0000" are "0B". If the blank before it
    // were counted too, the field would read "10", so positions have to be taken from the bracket.
    EXPECT_EQ(ReplyLine(form.lines[1]).field(7, 2), QStringLiteral("0B"));
}

TEST_F(ConsoleLinkTest, FullRefusalInItsOrderAndNothingAfterIt) {
    // The refusal comes once in two pieces without a carriage return and once inside a line that
    // is otherwise complete. In the second case the line must not be handed over as well.
    for (const QList<QByteArray>& pieces : {QList<QByteArray>{"NA", "K"}, QList<QByteArray>{"[050B01NAK\r"}}) {
        fake.boxes.clear();
        main.events.clear();
        fake.pointerHistory.clear();
        ProbeForm form;
        form.show();
        int refusals = 0;
        form.link.setRefusalHandler([&] { ++refusals; });
        ASSERT_TRUE(form.link.OpenConsolePort());
        platform::showHourglass();
        bool portOpenDuringBox = false;
        // Records the port's state while the box is up, since after the delivery the port is
        // closed in either order. The box comes first and the closing after it.
        fake.whileBoxOpen = [&](const fakes::RecordedBox&) { portOpenDuringBox = form.link.portOpen(); };

        for (const QByteArray& piece : pieces) fake.port()->deliver(piece);

        EXPECT_TRUE(form.lines.isEmpty()) << "the refusal wins over a complete line";
        EXPECT_EQ(refusals, 1);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, QStringLiteral("Incorrect Communication With Console"));
        EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::Information);
        EXPECT_TRUE(portOpenDuringBox);
        EXPECT_FALSE(form.link.portOpen());
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(fake.hourglass());
        EXPECT_THAT(main.events, ElementsAre("disable mnuUtilBusBusses", "disable mnuEightPosSw",
                                             "disable mnuOutputLevel", "disable mnuChannelSets",
                                             "disable mnucommunicate", "caption Quorvanta-K"));
        // The link has been refused and its port closed, so this request must be dropped rather
        // than written.
        form.link.send(ReadRequest(Command::Termination));
        EXPECT_TRUE(fake.wire.entries().empty());
        // The hook refers to variables of this pass, so it is removed before they go out of scope.
        fake.whileBoxOpen = nullptr;
    }
}

// Goes through both reduced kinds, each with a "NAK" and with a lost device. The box, the closed
// port, the hidden window and the single refusal call are common to all four; the text and icon of
// the box and the main window's events depend on the cause, the pointer on the kind.
TEST_F(ConsoleLinkTest, ReducedRefusalsLeaveMenusAndCaptionAloneButALostPortIsALostLink) {
    for (RefusalForm kind : {RefusalForm::ConsoleSelection, RefusalForm::ChangeConsoleId}) {
        for (bool lost : {false, true}) {
            SCOPED_TRACE(std::to_string(int(kind)) + (lost ? " lost" : " NAK"));
            fake.boxes.clear();
            main.events.clear();
            ProbeForm form(kind);
            int refusals = 0;
            form.link.setRefusalHandler([&] { ++refusals; });
            form.show();
            ASSERT_TRUE(form.link.OpenConsolePort());
            platform::showHourglass();
            // Leaves half a line in the buffer, so that finding it empty later shows that the
            // refusal cleared it.
            fake.port()->deliver("[050B");
            if (lost)
                fake.port()->loseDevice();
            else
                fake.port()->deliver("NAK");
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].text, lost ? QStringLiteral("PC Comm Port Not Available")
                                               : QStringLiteral("Incorrect Communication With Console"));
            EXPECT_EQ(fake.boxes[0].icon, lost ? platform::BoxIcon::None : platform::BoxIcon::Information);
            EXPECT_EQ(refusals, 1);
            EXPECT_TRUE(form.link.refused());
            EXPECT_TRUE(form.link.buffer().text().isEmpty());
            EXPECT_FALSE(form.link.portOpen());
            EXPECT_FALSE(form.isVisible());
            // A refusal leaves the main window alone; a port that is gone
            // leaves no console for any window.
            QStringList lostLink;
            for (const QString& name : qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss))
                lostLink << QStringLiteral("disable ") + name;
            lostLink << QStringLiteral("caption Quorvanta-K");
            EXPECT_EQ(main.events, lost ? lostLink : QStringList{});
            // Only the kind decides here: console selection leaves the hourglass standing, and
            // changing the ID restores the pointer, whether the cause was "NAK" or a lost device.
            EXPECT_EQ(fake.hourglass(), kind == RefusalForm::ConsoleSelection);
        }
    }
}

// An open box runs its own event loop, in which the port and timers go on working. Their handlers
// must not run inside the code that opened the box, so the text and the tick are held until it has
// finished.
TEST_F(ConsoleLinkTest, TextAndTicksArrivingWhileABoxIsOpenAreHandledAfterTheHandlerInOrder) {
    ProbeForm form;
    ASSERT_TRUE(form.link.OpenConsolePort());
    platform::GuardedTimer timer;
    timer.setSingleShot(true);
    QStringList order;
    QObject::connect(&timer, &platform::GuardedTimer::timeout, [&] { order << "tick"; });
    form.link.setLineHandler([&](const ReplyLine& line) { order << line.text(); });
    // Both pieces arrive while the box is open and make up one complete line, which still may not
    // reach the handler. The timer starts after the text, so its tick has to come second when they
    // are released.
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        fake.port()->deliver("[050B");
        fake.port()->deliver("02\r");
        timer.start(0);
        // The box's own event loop runs until the timer has fired.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 3000));
    };
    platform::showMessage(nullptr, QStringLiteral("box"));
    // Stands for the rest of the handler that showed the box; it must be recorded before the held
    // line and tick.
    order << "handler ends";
    fake.whileBoxOpen = nullptr;
    // Nothing held is released until the event loop runs again, which this wait does until all
    // three entries are there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 3; }, 3000));
    EXPECT_THAT(order, ElementsAre("handler ends", "[050B02\r", "tick"));
}

TEST_F(ConsoleLinkTest, ALostDeviceEndsTheLinkAsARefusalDoesOnceAndLaterWritesAreDropped) {
    ProbeForm form;
    form.show();
    int refusals = 0;
    form.link.setRefusalHandler([&] { ++refusals; });
    ASSERT_TRUE(form.link.OpenConsolePort());
    platform::showHourglass();
    // Half a line is waiting when the device goes, and it must be discarded so that it cannot join
    // up with text from a later opening.
    fake.port()->deliver("[050B");
    fake.port()->loseDevice();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, QStringLiteral("PC Comm Port Not Available"));
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(form.link.refused());
    EXPECT_TRUE(form.link.buffer().text().isEmpty());
    EXPECT_FALSE(fake.hourglass());
    EXPECT_FALSE(form.isVisible());
    EXPECT_THAT(main.events, ElementsAre("disable mnuUtilBusBusses", "disable mnuEightPosSw",
                                         "disable mnuOutputLevel", "disable mnuChannelSets",
                                         "disable mnucommunicate", "caption Quorvanta-K"));
    form.link.send(ReadRequest(Command::Termination));
    // Reported again: nothing more happens.
    emit fake.port()->portLost();
    // The second report finds the link already ended: still one box, one refusal call and the six
    // events of the first time, five menus and a caption.
    EXPECT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(main.events.size(), 6);
    EXPECT_TRUE(fake.wire.entries().empty());

    // Opening the port again, as "Select" does, takes the link up again.
    ASSERT_TRUE(form.link.OpenConsolePort());
    // A successful opening clears the refused state. The wire then holds one request, not two,
    // which shows that the one sent while the link was down was dropped and not kept for later.
    EXPECT_FALSE(form.link.refused());
    form.link.send(ReadRequest(Command::Termination));
    EXPECT_THAT(fake.wire.entries(), ElementsAre("[050B<CR>"));
}

// `start` sends step 0, and `advanceFrom(i)` sends step i + 1 only while step i is the one
// waiting. The first call with 0 sends "02"; the repeated one finds step 1 waiting and does
// nothing, so a reply received twice cannot skip a register. The call with 1 sends "03", and the
// call with 2 ends the chain.
TEST_F(ConsoleLinkTest, ReadChainSendsOneRequestAtATimeAndRestoresThePointerAfterTheLast) {
    ProbeForm form;
    ASSERT_TRUE(form.link.OpenConsolePort());
    ReadChain chain(form.link, 3, [](int i) { return ReadRequest(Command::CueExclusive, {HexByte(i + 1)}); });
    platform::showHourglass();
    chain.start();
    chain.advanceFrom(0);
    chain.advanceFrom(0);  // taken already: only the step out moves the chain on
    chain.advanceFrom(1);
    // All three requests are out by now, but the last is unanswered, so the hourglass must stay
    // until `advanceFrom(2)`.
    EXPECT_TRUE(fake.hourglass());
    chain.advanceFrom(2);
    EXPECT_FALSE(fake.hourglass());
    EXPECT_TRUE(chain.finished());
    EXPECT_THAT(fake.wire.entries(), ElementsAre("[050501<CR>", "[050502<CR>", "[050503<CR>"));
}

}  // namespace
