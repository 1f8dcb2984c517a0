// The main/alt select window against the console simulator, through the real
// Qt serial port on a pseudo-terminal.

#include "FakeMainWindow.h"
#include "MainAltDriver.h"
#include "RecordedBoxes.h"
#include "WindowFixture.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"
#include "switches/MainAltSelectForm.h"

#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace qk;
using namespace std::chrono_literals;
using drive::shown;
using Shown = std::vector<std::string>;

namespace {

// Two uppercase hex digits, as the frames carry a bus: bus 10 gives "0A".
std::string code(int bus) { return HexByte(bus).toStdString(); }

class MainAltOverTheLine : public WindowFixture<MainAltSelectForm> {
protected:
    // Opens the window for `console` and waits for the whole read.
    MainAltSelectForm& open(int console) {
        // Here `console` is the parameter, which hides the simulator member of the same name. The
        // ID is set before the window opens because the read puts it in its frames, as in "[050A"
        // for console 5.
        Module1::setConsole(console);
        // Qualified because this overload hides the fixture's own open().
        WindowFixture::open();
        // EXPECT rather than ASSERT, since an ASSERT needs a function that returns void; after a
        // timeout the test goes on with a failure recorded.
        EXPECT_TRUE(consolesim::waitFor([&] { return form->readComplete(); }));
        return *form;
    }

    // Does `action` and waits for the one frame it sends; checks that the
    // frame left at least one pause after the action began.
    std::string sent(const std::function<void()>& action) {
        // Drops the frames of the opening read and of earlier edits, so that the first one logged
        // belongs to this action.
        console->clearLog();
        // Taken before the action because the pause runs ahead of the write; a later start would
        // measure it short.
        const auto began = std::chrono::steady_clock::now();
        action();
        // No frame has this text, so the caller's comparison fails and shows that nothing was
        // sent.
        if (!consolesim::waitFor([&] { return !console.log().empty(); })) return "nothing";
        const std::vector<consolesim::LoggedFrame> log = console.log();
        EXPECT_EQ(log.size(), 1u);
        EXPECT_GE(log.front().at - began, 35ms) << log.front().text;
        EXPECT_EQ(log.front().kind, consolesim::FrameKind::Write);
        return log.front().text;
    }

    // The IDs that answer on the line. The tests open only these; in frames they read 05, C8, 10,
    // 01 and FF.
    consolesim::ScopedSimulator console{{5, 200, 16, 1, 255}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

}  // namespace

TEST_F(MainAltOverTheLine, ReadAsksTheTwentyOneRegistersInOrderAndShowsThem) {
    ASSERT_TRUE(console->setRegister(5, "0A", "", "0403"));
    // The fill comes before the value for bus 2, which it would otherwise overwrite. Bus 3 keeps
    // FF and so shows eight ticks.
    ASSERT_TRUE(console->fillRegisters(5, "06", "FF"));
    ASSERT_TRUE(console->setRegister(5, "06", "02", "10"));
    // 18 hex is channel 24. 39 hex holds three two-bit fields, lowest first: 1 is Input A, 2 is
    // Cue On, 3 is Channel On or Off.
    ASSERT_TRUE(console->setRegister(5, "07", "0A", "1839"));
    // Only bits 6 and 7 are set, which belong to no list, so all four lists stay on their first
    // entry.
    ASSERT_TRUE(console->setRegister(5, "07", "04", "00C0"));
    open(5);

    std::vector<std::string> expected{"[050A\r"};
    for (int bus = 1; bus <= 10; ++bus) expected.push_back("[0506" + code(bus) + "\r");
    for (int bus = 1; bus <= 10; ++bus) expected.push_back("[0507" + code(bus) + "\r");
    EXPECT_EQ(console.frames(), expected);

    EXPECT_EQ(drive::ticked(*form, 2), std::vector<int>{4});
    EXPECT_EQ(drive::ticked(*form, 3).size(), 8u);
    EXPECT_EQ(shown(*form, 10), (Shown{"Channel 24", "Input A", "Cue On", "Channel On or Off"}));
    EXPECT_EQ(shown(*form, 4), (Shown{"Select Channel", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"}));
    for (int bus = 1; bus <= 10; ++bus) {
        EXPECT_TRUE(form->switchesRead(bus));
        EXPECT_TRUE(form->conditionsRead(bus));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// Each case reads a register that differs from the wanted one in a single
// list, then picks that list.
TEST_F(MainAltOverTheLine, PickInAnyListWritesTheChannelCondition) {
    // The frame carries the stored value with one field replaced. In the first case entry 2 of
    // list 3 goes into bits 4 and 5, adding 20 hex, so 0C0A becomes 0C2A.
    const struct {
        int console, bus;
        const char* stored;  // "07" before the pick
        int list, entry;
        const char* frame;
        Shown after;
    } table[] = {
        {5, 3, "0C0A", 3, 2, "[0507030C2A\r", {"Channel 12", "Input B", "Cue On", "Channel On"}},
        {200, 10, "0000", 0, 24, "[C8070A1800\r",
         {"Channel 24", "Select Input A/B", "Select Cue On/Off", "Select Channel On/Off"}},
        // No channel: the conditions are not written, but stay shown.
        {5, 1, "0339", 0, 0, "[0507010000\r", {"Select Channel", "Input A", "Cue On", "Channel On or Off"}},
        {16, 2, "0F03", 2, 3, "[1007020F0F\r",
         {"Channel 15", "Input A or B", "Cue On Or Off", "Select Channel On/Off"}},
        {1, 4, "1000", 3, 1, "[0107041010\r",
         {"Channel 16", "Select Input A/B", "Select Cue On/Off", "Channel Off"}},
        {255, 10, "013C", 1, 3, "[FF070A013F\r", {"Channel 1", "Input A or B", "Cue On Or Off", "Channel On or Off"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.frame);
        // Stored before the window opens, since the opening read is what brings the value into the
        // lists.
        ASSERT_TRUE(console->setRegister(row.console, "07", code(row.bus), row.stored));
        open(row.console);
        EXPECT_EQ(sent([&] { drive::pick(form->list(row.bus, row.list), row.entry); }), row.frame);
        EXPECT_EQ(shown(*form, row.bus), row.after);
        const std::string frame = row.frame;
        // Characters 7 to 10 of the frame are the value, after "[", the ID, the command and the
        // bus, so the console must now hold what was sent.
        EXPECT_EQ(console->registerValue(row.console, "07", code(row.bus)),
                  std::optional<std::string>(frame.substr(7, 4)));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MainAltOverTheLine, SwitchBoxWritesItsRowAfterThePause) {
    open(5);
    // Box index 5 is bit 5, hence 20 hex; the second click unticks it and writes 00.
    EXPECT_EQ(sent([&] { drive::click(form->box(3, 5)); }), "[05060320\r");
    EXPECT_EQ(console->registerValue(5, "06", "03"), std::optional<std::string>("20"));
    EXPECT_EQ(sent([&] { drive::click(form->box(3, 5)); }), "[05060300\r");
    EXPECT_EQ(sent([&] { drive::click(form->box(6, 0)); }), "[05060601\r");
    EXPECT_EQ(console->registerValue(5, "06", "06"), std::optional<std::string>("01"));

    // The console's own value comes back on the next opening.
    open(5);
    // Bus 6 was left at 01, which is bit 0, and bus 3 at 00 by its second click.
    EXPECT_EQ(drive::ticked(*form, 6), std::vector<int>{0});
    EXPECT_TRUE(drive::ticked(*form, 3).empty());
}
