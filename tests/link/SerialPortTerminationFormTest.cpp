// SerialPortTerminationForm (Form10) with the serial double: the read at
// load, the write on a mouse release, the read-back and the pointer.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "PaintWatch.h"
#include "WindowFixture.h"
#include "link/ModuleVariables.h"
#include "link/SerialPortTerminationForm.h"

#include <gtest/gtest.h>

using qk::SerialPortTerminationForm;
using Entries = std::vector<std::string>;

namespace {

class SerialPortTerminationFormTest : public WindowFixture<SerialPortTerminationForm> {
protected:
    void open(int consoleId) {
        qk::Module1::setConsole(consoleId);
        WindowFixture::open();
    }
    // Opened, with the console's flags read back.
    void openWith(int consoleId, const char* reply) {
        open(consoleId);
        fake.port()->deliver(reply);
        fake.wire.clear();
    }
    std::pair<bool, bool> boxes() const {
        return {form->mainPort()->isChecked(), form->auxiliaryPort()->isChecked()};
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

TEST_F(SerialPortTerminationFormTest, LoadAsksForTheFlagsWithBothBoxesClear) {
    const struct {
        int id;
        const char* frame;
    } cases[] = {{5, "[050B<CR>"}, {16, "[100B<CR>"}, {200, "[C80B<CR>"}};
    for (const auto& c : cases) {
        fake.wire.clear();
        open(c.id);
        EXPECT_EQ(fake.wire.entries(), Entries{c.frame});
        EXPECT_EQ(boxes(), std::make_pair(false, false));
        EXPECT_EQ(form->pos(), QPoint(0, 0));
    }
    EXPECT_EQ(form->windowTitle(), "Serial Port Termination");
    EXPECT_EQ(form->mainPort()->text(), "Main Serial Port");
    EXPECT_EQ(form->auxiliaryPort()->text(), "Auxiliary Serial Port");
}

TEST_F(SerialPortTerminationFormTest, TheReadBackSetsBothBoxesExactlyAndWritesNothing) {
    open(5);
    const struct {
        const char* reply;
        bool main, aux;
    } cases[] = {
        {"[050B03\r", true, true},   {"[050B02\r", false, true}, {"[050B01\r", true, false},
        {"[050B00\r", false, false}, {"x[070B03\r", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        fake.wire.clear();
        fake.port()->deliver(c.reply);
        EXPECT_EQ(boxes(), std::make_pair(c.main, c.aux));
        EXPECT_TRUE(fake.wire.entries().empty());
        // Opened again, the window reads the flags over what it shows.
        reopen();
    }
}

// While the read is out, in the window opened again.
TEST_F(SerialPortTerminationFormTest, OtherLinesChangeNeitherBox) {
    openWith(5, "[050B02\r");
    reopen();
    fake.wire.clear();
    for (const char* reply : {"[050B04\r", "[050b03\r", "[050A03\r", "[050B3\r", "[050B\r"}) {
        SCOPED_TRACE(reply);
        fake.port()->deliver(reply);
        EXPECT_EQ(boxes(), std::make_pair(false, true));
    }
    // Only the first of two lines in one event counts.
    fake.port()->deliver("[050B01\r[050B03\r");
    EXPECT_EQ(boxes(), std::make_pair(true, false));
    EXPECT_TRUE(fake.wire.entries().empty());
}

// Counted from the start, "050B03" would tick both boxes and make them
// writable before the console's setting has been read.
TEST_F(SerialPortTerminationFormTest, ALineWithoutBracketChangesNeitherBox) {
    open(5);
    fake.wire.clear();
    fake.port()->deliver("050B03\r");
    EXPECT_EQ(boxes(), std::make_pair(false, false));
    drive::click(form->mainPort());
    EXPECT_EQ(boxes(), std::make_pair(false, false));
    EXPECT_TRUE(fake.wire.entries().empty());
}

TEST_F(SerialPortTerminationFormTest, AMouseReleaseWritesBothBoxesAfterAPause) {
    openWith(5, "[050B00\r");
    drive::click(form->mainPort());
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[050B01<CR>"}));
    drive::click(form->auxiliaryPort());
    drive::click(form->mainPort());
    EXPECT_EQ(fake.wire.frames(), (Entries{"[050B01<CR>", "[050B03<CR>", "[050B02<CR>"}));

    // A right button, or a left press taken off the box, toggles nothing and
    // writes the boxes as they stand.
    fake.wire.clear();
    drive::click(form->auxiliaryPort(), Qt::RightButton);
    QTest::mousePress(form->mainPort(), Qt::LeftButton, {}, drive::face(form->mainPort()));
    QTest::mouseRelease(form->mainPort(), Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(boxes(), std::make_pair(false, true));
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[050B02<CR>", "pause 35", "[050B02<CR>"}));
}

TEST_F(SerialPortTerminationFormTest, TheClickedBoxIsPaintedBeforeThePause) {
    openWith(5, "[050B02\r");
    PaintWatch paints;
    paints.watchTick(form->mainPort());
    paints.watchTick(form->auxiliaryPort());
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> atPause;
    fake.duringPause = [&](int) { atPause = {paints.last(form->mainPort()), paints.last(form->auxiliaryPort())}; };
    drive::click(form->mainPort());
    EXPECT_EQ(atPause, (std::vector<std::string>{"ticked", "ticked"}));
}

TEST_F(SerialPortTerminationFormTest, ConsoleTwoHundredBothTicked) {
    openWith(200, "[C80B02\r");
    drive::click(form->mainPort());
    EXPECT_EQ(fake.wire.frames(), Entries{"[C80B03<CR>"});
}

// Flags outside 00 to 03 are no reading: neither box opens, and one that
// looks enabled still takes no edit. The request stays out: valid flags after
// them are taken.
TEST_F(SerialPortTerminationFormTest, FlagsOutOfRangeOpenNeitherBox) {
    open(5);
    fake.wire.clear();
    fake.port()->deliver("[050B04\r");
    EXPECT_FALSE(form->mainPort()->isEnabled());
    EXPECT_FALSE(form->auxiliaryPort()->isEnabled());
    form->auxiliaryPort()->setEnabled(true);
    drive::click(form->auxiliaryPort());
    EXPECT_EQ(boxes(), std::make_pair(false, false));
    EXPECT_TRUE(fake.wire.entries().empty());
    fake.port()->deliver("[050B02\r");
    EXPECT_EQ(boxes(), std::make_pair(false, true));
    EXPECT_TRUE(form->mainPort()->isEnabled());
    EXPECT_TRUE(fake.wire.entries().empty());
}

TEST_F(SerialPortTerminationFormTest, ThePointerReturnsWithTheFirstReceiveEvent) {
    open(5);
    ASSERT_TRUE(fake.hourglass());
    fake.port()->deliver("[05");
    EXPECT_FALSE(fake.hourglass());
    fake.port()->deliver("0B0");
    EXPECT_EQ(boxes(), std::make_pair(false, false));
    fake.port()->deliver("3\r");
    EXPECT_EQ(boxes(), std::make_pair(true, true));
}

}  // namespace
