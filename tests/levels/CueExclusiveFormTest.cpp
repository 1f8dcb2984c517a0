// CueExclusiveForm (Form8): with the serial double, then against the console
// simulator over a pseudo-terminal.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "PaintWatch.h"
#include "RecordedBoxes.h"
#include "WindowTest.h"
#include "levels/CueExclusiveForm.h"
#include "widgets/Layout.h"

#include <QLabel>
#include <QTest>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qk;
using leveltest::hexByte;
using namespace std::chrono_literals;
using Entries = std::vector<std::string>;

namespace {

// Fixture for the tests against the serial double. Requests and writes land in fake.wire as text,
// and the tests play the console by delivering reply lines to the port, so each step of the walk
// moves only when a test lets it.
class CueWindow : public leveltest::WindowTest<CueExclusiveForm> {
protected:
    // The console is chosen before the window opens because opening already sends the first
    // request, which carries the console's number.
    void open(int consoleId = 5) {
        Module1::setConsole(consoleId);
        WindowTest::open();
    }
    // Console 5's reply for a channel.
    void reply(int channel, const char* flags) {
        // The line is built as "[", the console 05, 05, the channel as two hexadecimal digits, the
        // flags and a carriage return: reply(14, "0A") delivers "[05050E0A". The console is fixed
        // at 05, so this fits only a window opened with the default id.
        fake.port()->deliver(QByteArray::fromStdString("[0505" + hexByte(channel) + flags + "\r"));
    }
    // Opened and every channel read back, channel n with flags(n).
    void openRead(const std::function<const char*(int)>& flags) {
        open();
        // The replies go in channel order, as the walk waits for one channel at a time. The wire
        // is cleared afterwards so that a test sees only what it causes itself.
        for (int n = 1; n <= 24; ++n) reply(n, flags(n));
        fake.wire.clear();
    }
    // Inputs A and B of channel n as the boxes show them.
    std::pair<bool, bool> pair(int channel) const {
        // Channel n owns boxes 2n-2 and 2n-1, counted from zero: channel 14 has box 26 for input A
        // and box 27 for input B.
        return {form->box(2 * channel - 2)->isChecked(), form->box(2 * channel - 1)->isChecked()};
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

// Input A comes first and input B second, matching the flags 00, 02, 08 and 0A.
const std::pair<bool, bool> kNone{false, false}, kA{true, false}, kB{false, true}, kBoth{true, true};

}  // namespace

// ---- the window and its load --------------------------------------------------

TEST_F(CueWindow, OpensFromItsMenuItemAndAsksForChannelOne) {
    form = fromCatalogue("mnucueEx");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), "Form8");
    EXPECT_EQ(form->windowTitle(), "Cue Exclusive");
    form.reset();

    // The id goes out as two hexadecimal digits, so console 200 asks as C8.
    const struct {
        int id;
        const char* request;
    } cases[] = {{5, "[050501<CR>"}, {200, "[C80501<CR>"}};
    for (const auto& c : cases) {
        // Cleared before opening, not after, since the request under test is sent by the opening
        // itself.
        fake.wire.clear();
        open(c.id);
        EXPECT_EQ(fake.wire.entries(), Entries{c.request});  // no pause before it
        EXPECT_EQ(form->pos(), QPoint(0, 0));
        for (int i = 0; i < 48; ++i) EXPECT_FALSE(form->box(i)->isChecked()) << i;
    }
}

TEST_F(CueWindow, LayoutFollowsTheDesignAndScalesWithTheWindow) {
    open();
    EXPECT_EQ(form->size(), widgets::twipsSize(18090, 13095));
    auto at = [&](int i) { return form->box(i)->mapTo(form.get(), QPoint(0, 0)); };
    // Channel 1 input A and channel 24 input B, inside their frames' borders.
    EXPECT_NEAR(at(0).x(), widgets::twips(2280 + 120), 3);
    EXPECT_NEAR(at(0).y(), widgets::twips(5880 + 240), 3);
    // Each channel stands 600 twips right of the one before, so channel 24 is 23 steps from
    // channel 1. Input B lies 480 twips below input A, from 240 and 720 in the vertical sums.
    EXPECT_NEAR(at(47).x(), widgets::twips(2280 + 23 * 600 + 120), 3);
    EXPECT_NEAR(at(47).y(), widgets::twips(5880 + 720), 3);
    EXPECT_EQ(at(46).x(), at(47).x());
    EXPECT_TRUE(form->box(0)->text().isEmpty());

    QStringList captions;
    for (QLabel* l : form->findChildren<QLabel*>()) captions << l->text();
    for (const char* text : {"Channel", "Input A", "Input B", "1", "24"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(text))) << text;
    // The three headings and one number for each of the 24 channels make 27, so a surplus label
    // fails here too.
    EXPECT_EQ(captions.size(), 27);

    // Taken before the resize, as the lambda reads the box's present place each time it is called.
    const QPoint last = at(47);
    form->resize(form->size() / 2);
    EXPECT_NEAR(at(47).x(), last.x() / 2, 3);
    EXPECT_NEAR(at(47).y(), last.y() / 2, 3);
}

// ---- the read walk ------------------------------------------------------------

TEST_F(CueWindow, WalkAsksEveryChannelInTurnAndEndsAfterChannel24) {
    open();
    // Some high digits are set on purpose to show that they do not count: F0 leaves both boxes
    // clear, A2 ticks only A and 58 only B.
    const char* flags[24] = {"00", "02", "08", "0A", "0F", "F0", "A2", "58", "00", "0A", "02", "08",
                             "0A", "00", "02", "08", "0A", "00", "02", "08", "0A", "00", "02", "08"};
    Entries requests{"[050501<CR>"};
    for (int n = 1; n <= 24; ++n) {
        // Before the reply of channel n exactly n requests have gone out, so a walk that asked
        // ahead or repeated a channel would fail at that channel.
        ASSERT_EQ(fake.wire.entries(), requests) << "before the reply of channel " << n;
        EXPECT_TRUE(fake.hourglass());
        reply(n, flags[n - 1]);
        if (n < 24) requests.push_back("[0505" + hexByte(n + 1) + "<CR>");
    }
    EXPECT_EQ(fake.wire.entries(), requests);  // no pauses, and no channel 25
    EXPECT_FALSE(fake.hourglass());
    EXPECT_TRUE(form->allChannelsRead());
    for (int n = 1; n <= 24; ++n) {
        // Only the second digit is decoded, with bit 2 for input A and bit 8 for input B. For "0F"
        // the digit is 15, which holds both bits.
        const int low = std::stoi(std::string(1, flags[n - 1][1]), nullptr, 16);
        EXPECT_EQ(pair(n), std::make_pair(bool(low & 2), bool(low & 8))) << "channel " << n;
        EXPECT_TRUE(form->box(2 * n - 2)->isEnabled() && form->box(2 * n - 1)->isEnabled()) << n;
    }
}

// The pair follows the low flags digit exactly, clearing as well as ticking
// what the window showed before it was opened again; a digit that is no
// upper-case hexadecimal digit leaves the pair as it was and closed to edits.
// Either way the walk goes on.
TEST_F(CueWindow, LowFlagDigitSetsThePairExactly) {
    // The high digit is not checked, so "XF" still reads as both ticked. The rows marked false
    // expect both boxes ticked because that is what channel 7 showed beforehand, not because their
    // flags say so.
    const struct {
        const char* flags;
        std::pair<bool, bool> boxes;
        bool read;
    } table[] = {
        {"00", kNone, true},  {"F0", kNone, true},  {"01", kNone, true},  {"02", kA, true},
        {"03", kA, true},     {"04", kNone, true},  {"05", kNone, true},  {"06", kA, true},
        {"07", kA, true},     {"08", kB, true},     {"09", kB, true},     {"0A", kBoth, true},
        {"0B", kBoth, true},  {"0C", kB, true},     {"0D", kB, true},     {"0E", kBoth, true},
        {"XF", kBoth, true},  {"0a", kBoth, false}, {"0G", kBoth, false}, {"0 ", kBoth, false},
        {"0", kBoth, false},  {"", kBoth, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.flags);
        // Channel 7 starts with both boxes ticked, so a row expecting fewer ticks proves that the
        // reply clears boxes, and an unreadable row proves that the old ticks stay.
        openRead([](int n) { return n == 7 ? "0A" : "00"; });
        reopen();
        for (int n = 1; n < 7; ++n) reply(n, "00");
        fake.wire.clear();
        reply(7, row.flags);
        EXPECT_EQ(pair(7), row.boxes);
        EXPECT_EQ(form->channelRead(7), row.read);
        EXPECT_EQ(form->box(12)->isEnabled(), row.read);
        EXPECT_EQ(form->box(13)->isEnabled(), row.read);
        // Even after an unreadable digit the next request is for channel 8, so one bad reply does
        // not stop the walk.
        EXPECT_EQ(fake.wire.entries(), Entries{"[050508<CR>"});
        EXPECT_EQ(pair(6), kNone);
        EXPECT_EQ(pair(8), kNone);
    }
}

TEST_F(CueWindow, LinesThatSelectNoChannelChangeNothingAndSendNothing) {
    // In turn: channel 0, channel 25 (19 in hexadecimal), a lower-case channel, channel 255, a
    // channel of one digit, no channel at all, and two lines whose second pair of digits is not
    // 05.
    for (const char* line : {"[0505000A\r", "[0505190A\r", "[05050a0A\r", "[0505FF0A\r", "[05051\r",
                             "[0505\r", "[0504080A\r", "[050B080A\r"}) {
        SCOPED_TRACE(line);
        open();
        fake.wire.clear();
        fake.port()->deliver(line);
        EXPECT_TRUE(fake.wire.entries().empty());
        for (int n = 1; n <= 24; ++n) EXPECT_EQ(pair(n), kNone) << n;
        // Channel 1 is still unread and the hourglass still up, so the walk goes on waiting for
        // its first reply.
        EXPECT_FALSE(form->channelRead(1));
        EXPECT_TRUE(fake.hourglass());
    }
}

TEST_F(CueWindow, SplitNoisyAndDoubledLines) {
    open();
    fake.wire.clear();
    // The characters before the bracket are skipped and the pieces are joined; nothing is acted on
    // until the carriage return arrives.
    fake.port()->deliver("xx[0505");
    fake.port()->deliver("01");
    EXPECT_TRUE(fake.wire.entries().empty());
    fake.port()->deliver("08\r");
    EXPECT_EQ(pair(1), kB);
    // Two lines in one event: only the first counts.
    fake.port()->deliver("[05050202\r[0505030A\r");
    EXPECT_EQ(pair(2), kA);
    EXPECT_EQ(pair(3), kNone);
    // Channel 3 was asked for on the strength of channel 2's line, but the line for it in the same
    // event was dropped, so no request for channel 4 follows.
    EXPECT_EQ(fake.wire.entries(), (Entries{"[050502<CR>", "[050503<CR>"}));
}

// What the console sends once the walk is over (its echo of a write, say)
// answers no request: it fills nothing and asks for nothing.
TEST_F(CueWindow, ALineAfterTheWalkFillsNothingAndAsksForNothing) {
    // Every pair is read as clear, so a tick on channel 22 or 24 could come only from the late
    // lines.
    openRead([](int) { return "00"; });
    reply(22, "0A");
    reply(24, "02");
    EXPECT_EQ(pair(22), kNone);
    EXPECT_EQ(pair(24), kNone);
    EXPECT_TRUE(fake.wire.entries().empty());
}

// ---- writes -------------------------------------------------------------------

TEST_F(CueWindow, ReleaseWritesThePairAfterThePause) {
    openRead([](int n) { return n == 14 ? "02" : "00"; });
    click(form->box(27));
    EXPECT_EQ(pair(14), kBoth);
    // The pause is logged in the same list as the frames, so this checks the order too. Input A
    // was ticked already and the click adds B: 2 + 8 gives 0A, sent for channel 14, which is 0E.
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[05050E0A<CR>"}));
}

TEST_F(CueWindow, TheClickedBoxIsPaintedBeforeThePause) {
    openRead([](int n) { return n == 14 ? "02" : "00"; });
    PaintWatch paints;
    paints.watchTick(form->box(26));
    paints.watchTick(form->box(27));
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> atPause;
    // The hook runs while the pause is under way and notes what each box last painted. Were the
    // repaint left until after the pause, box 27 would not yet show its tick here.
    fake.duringPause = [&](int) { atPause = {paints.last(form->box(26)), paints.last(form->box(27))}; };
    click(form->box(27));
    EXPECT_EQ(atPause, (std::vector<std::string>{"ticked", "ticked"}));
}

TEST_F(CueWindow, EveryReleaseWritesWhatThePairThenShows) {
    // Boxes 4 and 5 are channel 3's. A frame carries the whole pair, not the change: unticking A
    // of 0A sends 08.
    const struct {
        const char* read;  // channel 3 as read back
        int box;
        Qt::MouseButton button;
        const char* frame;
        std::pair<bool, bool> after;
    } table[] = {
        {"02", 4, Qt::LeftButton, "[05050300<CR>", kNone},
        {"08", 5, Qt::LeftButton, "[05050300<CR>", kNone},
        {"00", 4, Qt::LeftButton, "[05050302<CR>", kA},
        {"00", 5, Qt::LeftButton, "[05050308<CR>", kB},
        {"0A", 4, Qt::LeftButton, "[05050308<CR>", kB},
        // Other buttons toggle nothing but write the pair as it stands.
        {"0A", 4, Qt::RightButton, "[0505030A<CR>", kBoth},
        {"08", 4, Qt::MiddleButton, "[05050308<CR>", kB},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.read) + " box " + std::to_string(row.box));
        openRead([&row](int n) { return n == 3 ? row.read : "00"; });
        click(form->box(row.box), row.button);
        EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", row.frame}));
        EXPECT_EQ(pair(3), row.after);
    }

    // A press on the box released off it leaves it as it was, and writes it.
    openRead([](int n) { return n == 3 ? "08" : "00"; });
    QTest::mousePress(form->box(4), Qt::LeftButton);
    // The release lands outside the box, so Qt does not toggle it; the write hangs on the release
    // and not on a change of state.
    QTest::mouseRelease(form->box(4), Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_EQ(pair(3), kB);
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[05050308<CR>"}));
}

TEST_F(CueWindow, AChannelTakesEditsAsSoonAsItIsReadWhileTheWalkGoesOn) {
    open();
    reply(1, "00");
    // This drops the request for channel 2 that the reply set off. That request is still
    // unanswered when box 1 is clicked, and the write goes out without waiting for it.
    fake.wire.clear();
    EXPECT_TRUE(form->box(0)->isEnabled());
    EXPECT_TRUE(form->box(1)->isEnabled());
    EXPECT_FALSE(form->box(2)->isEnabled());
    click(form->box(1));
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[05050108<CR>"}));
}

// ---- against the simulator ------------------------------------------------------

namespace {

// Fixture that runs the same window against the simulator, where replies arrive in their own time,
// so the tests wait for a condition instead of delivering lines.
class CueOverTheLine : public leveltest::WindowTest<CueExclusiveForm> {
protected:
    void open(int consoleId) {
        Module1::setConsole(consoleId);
        WindowTest::open();
    }

    consolesim::ScopedSimulator console{{5}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

}  // namespace

TEST_F(CueOverTheLine, WalkReadsTheConsolesSettingIntoEveryPair) {
    const char* values[4] = {"00", "02", "08", "0A"};
    // The settings run 0A, 08, 02, 00 and round again, so neighbouring channels differ and a reply
    // put into the next channel's pair would show.
    for (int n = 1; n <= 24; ++n) ASSERT_TRUE(console->setRegister(5, "05", hexByte(n), values[(n * 7) % 4]));
    open(5);
    ASSERT_TRUE(consolesim::waitFor([&] { return form->allChannelsRead(); }));

    Entries expected;
    for (int n = 1; n <= 24; ++n) {
        expected.push_back("[0505" + hexByte(n) + "\r");
        const int flags = std::stoi(*console->registerValue(5, "05", hexByte(n)), nullptr, 16);
        EXPECT_EQ(form->box(2 * n - 2)->isChecked(), bool(flags & 2)) << n;
        EXPECT_EQ(form->box(2 * n - 1)->isChecked(), bool(flags & 8)) << n;
    }
    // One request for each channel, in order, and nothing else: filling the boxes from the replies
    // must not cause writes.
    EXPECT_EQ(console.frames(), expected);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(CueOverTheLine, ReleaseOverBox27WritesThePairAfterThePause) {
    ASSERT_TRUE(console->setRegister(5, "05", "0E", "02"));
    open(5);
    ASSERT_TRUE(consolesim::waitFor([&] { return form->allChannelsRead(); }));
    ASSERT_TRUE(form->box(26)->isChecked());
    // Forgets the frames of the walk, so the first one logged from here on is the write.
    console->clearLog();

    QTest::mousePress(form->box(27), Qt::LeftButton);
    // The time is taken before the release is sent, because the pause may run inside that call;
    // taken afterwards, the measured gap could fall short of 35 ms.
    const auto released = std::chrono::steady_clock::now();
    QTest::mouseRelease(form->box(27), Qt::LeftButton);
    ASSERT_TRUE(consolesim::waitFor([&] { return !console.log().empty(); }));
    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "[05050E0A\r");
    EXPECT_GE(log[0].at - released, 35ms);
    // The register went from 02 to 0A, so the simulator took the frame as a write and did not
    // merely log it.
    EXPECT_EQ(console->registerValue(5, "05", "0E"), std::optional<std::string>("0A"));
}
