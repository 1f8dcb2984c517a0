// The routing window against the console simulator, through the real Qt
// serial port on a pseudo-terminal.

#include "FakeMainWindow.h"
#include "RecordedBoxes.h"
#include "WindowFixture.h"
#include "link/ModuleVariables.h"
#include "platform/Services.h"
#include "routing/UtilityBusRoutingForm.h"

#include <QTest>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace qk;
using namespace std::chrono_literals;

namespace {

// Each test runs on a fresh set of these members. The base is built before the simulator and the
// two doubles and torn down after them, so its constructor and destructor must not count on them.
class RoutingOverTheLine : public WindowFixture<UtilityBusRoutingForm> {
protected:
    RoutingOverTheLine() : WindowFixture(1) {}

    // Turns the menu item's name into the form that serves it and hands that to the base, whose
    // open then gives the form to the test.
    UtilityBusRoutingForm& open(const char* menuItem) {
        return WindowFixture::open(*routingFormInstance(QString::fromLatin1(menuItem)));
    }

    consolesim::ScopedSimulator console{{1}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

TEST_F(RoutingOverTheLine, RoadOfOneChange) {
    // Register 0305 is the field 03 followed by channel 05. The word 0800 is point 0 alone, so the
    // read-back has to leave box (5, 0) checked.
    ASSERT_TRUE(console->setRegister(1, "09", "0305", "0800"));
    open("mnuUtil3Alt");
    ASSERT_TRUE(consolesim::waitFor([&] { return form->allColumnsRead(); }));
    ASSERT_TRUE(form->box(5, 0)->isChecked());
    // Drops the read requests, so that the log holds nothing but what the click sends.
    console->clearLog();

    // Point 2 is the tap partner of point 0, so the press alone must already clear box 0, before
    // any release.
    QTest::mousePress(form->box(5, 2), Qt::LeftButton);
    EXPECT_FALSE(form->box(5, 0)->isChecked());
    // Taken before the release is sent, so the gap measured below includes the handling of the
    // release.
    const auto released = std::chrono::steady_clock::now();
    QTest::mouseRelease(form->box(5, 2), Qt::LeftButton);
    EXPECT_TRUE(form->box(5, 2)->isChecked());

    ASSERT_TRUE(consolesim::waitFor([&] { return !console.log().empty(); }));
    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 1u);
    // Console 01, command 09, field 03, channel 05, word 0200: point 2 is on and the 0800 of point
    // 0 is gone. Both box changes travel in this one write.
    EXPECT_EQ(log[0].text, "[010903050200\r");
    EXPECT_GE(log[0].at - released, 35ms);
    EXPECT_EQ(console->registerValue(1, "09", "0305"), std::optional<std::string>("0200"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(RoutingOverTheLine, AnAllBurstGoesOutWholeAndTheAnswersToItAskForNothing) {
    open("mnuUtil1Main");
    ASSERT_TRUE(consolesim::waitFor([&] { return form->allColumnsRead(); }));
    // The console answers every write, so answers arrive during the burst; it
    // refuses the last write, and the refusal is handled after every answer
    // before it.
    consolesim::Faults faults;
    faults.echoWrites = true;
    faults.nakFrame = 24;
    console->setFaults(faults);
    console->clearLog();

    QTest::mousePress(form->allButton(0), Qt::LeftButton);
    QTest::mouseRelease(form->allButton(0), Qt::LeftButton);
    // Waiting for the box rather than for 24 frames means the answers have been handled by then,
    // so a request caused by one of them would show as an extra log entry.
    ASSERT_TRUE(consolesim::waitFor([&] { return !boxes.texts.isEmpty(); }));
    // No answer asked for anything: the read-back was over.
    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 24u);
    for (int n = 1; n <= 24; ++n) {
        // The word is point 0 alone for every channel, e.g. "[0108010B0800" for channel 11.
        EXPECT_EQ(log[n - 1].text, "[010801" + ChannelCode(n).toStdString() + "0800\r") << "frame " << n;
        EXPECT_EQ(log[n - 1].kind, consolesim::FrameKind::Write) << "frame " << n;
    }
    EXPECT_EQ(boxes.texts, QStringList{"Incorrect Communication With Console"});
}

// A console that answers late: the window closed right after its second
// request and opened again at once meets the answer to that request while
// its own first request waits. It reads every channel once, in order.
TEST_F(RoutingOverTheLine, AWindowOpenedAgainDuringALateReplyReadsEveryChannelOnceInOrder) {
    // Only channel 2 holds a point, so an answer put in the wrong column would leave box (2, 0)
    // unchecked.
    for (int n = 1; n <= 24; ++n)
        ASSERT_TRUE(console->setRegister(1, "08", "01" + ChannelCode(n).toStdString(), n == 2 ? "0800" : "0000"));
    consolesim::Faults faults;
    faults.delay = 100ms;
    console->setFaults(faults);
    open("mnuUtil1Main");
    // The second request is out, but its answer is held back 100 ms, which leaves time to close
    // and reopen the window before it arrives.
    ASSERT_TRUE(consolesim::waitFor([&] { return console.log().size() == 2; }));
    reopen();
    // 24 reads, each answered after 100 ms, need about 2.4 s at the least, hence the long limit.
    ASSERT_TRUE(consolesim::waitFor([&] { return form->allColumnsRead(); }, 20s));

    // Two requests come from the first window and 24 from the second, which starts again at
    // channel 1 instead of going on with channel 3.
    std::vector<std::string> expected{"[01080101\r", "[01080102\r"};
    for (int n = 1; n <= 24; ++n) expected.push_back("[010801" + ChannelCode(n).toStdString() + "\r");
    EXPECT_EQ(console.frames(), expected);
    EXPECT_TRUE(form->box(2, 0)->isChecked());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(RoutingOverTheLine, ReadBackAsksTheChannelsInOrderAndShowsEveryBox) {
    for (int n = 1; n <= 24; ++n) {
        // The cast keeps the low 16 bits: channel 1 gets 9E3F, and channel 2 gets 3C7E from 13C7E.
        // No two channels share a word, so a swapped column cannot go unnoticed.
        const RoutingWord word(static_cast<quint16>((0x9E37u * n) ^ (n << 3)));
        ASSERT_TRUE(console->setRegister(1, "08", "01" + ChannelCode(n).toStdString(), word.hex().toStdString()));
    }
    open("mnuUtil1Main");
    ASSERT_TRUE(consolesim::waitFor([&] { return form->allColumnsRead(); }));

    std::vector<std::string> expected;
    for (int n = 1; n <= 24; ++n) {
        expected.push_back("[010801" + ChannelCode(n).toStdString() + "\r");
        const std::string stored = *console->registerValue(1, "08", "01" + ChannelCode(n).toStdString());
        EXPECT_EQ(form->columnWord(n).hex().toStdString(), stored) << "channel " << n;
    }
    EXPECT_EQ(console.frames(), expected);
    // Checking the boxes from the words read must not send writes of its own.
    for (const consolesim::LoggedFrame& frame : console.log()) EXPECT_EQ(frame.kind, consolesim::FrameKind::Read);
}

TEST_F(RoutingOverTheLine, RefusalInTheMiddleOfTheReadBackEndsTheTalk) {
    consolesim::Faults faults;
    faults.nakCommand = "08";
    // This is channel 3 of the fields 08 and 01, so channels 1 and 2 are still answered normally.
    faults.nakIndex = "0103";
    faults.splitAt = {1};
    console->setFaults(faults);
    open("mnuUtil1Main");
    ASSERT_TRUE(consolesim::waitFor([&] { return form->link().refused(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Incorrect Communication With Console")});
    EXPECT_FALSE(form->link().portOpen());
    // The refused request is the last one: channel 4 is never asked for.
    EXPECT_EQ(console.frames(), (std::vector<std::string>{"[01080101\r", "[01080102\r", "[01080103\r"}));
    EXPECT_EQ(main.caption, QStringLiteral("Quorvanta-K"));
}

}  // namespace
