// The eight-position switch setup window and the main/alt select window
// opened one after the other from the main window's menus, against the
// console simulator over the real Qt serial port.

#include "MainAltDriver.h"
#include "MainFormFixture.h"
#include "RecordedBoxes.h"
#include "link/Numeric.h"
#include "switches/EightSwitchSetupForm.h"
#include "switches/MainAltSelectForm.h"

#include <QTest>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace qk;

namespace {

// Checks that one press in the setup window clears the switch selections of the buses, both in the
// console's registers and in the main/alt window opened afterwards. Each pass seeds the registers,
// opens the setup window, presses one box, waits for the traffic and then opens the second window
// to read the result back. The simulator, the fixture and the register calls must share the
// address 5.
class SwitchWindowsOverTheLine : public MainFormFixture {
protected:
    SwitchWindowsOverTheLine() : MainFormFixture(5) {}

    consolesim::ScopedSimulator console{{5}};
    fakes::RecordedBoxes boxes;
};

TEST_F(SwitchWindowsOverTheLine, AfterAnyEightSwitchPressTheMainAltWindowShowsNoSwitchSelected) {
    const struct {
        const char* setup;  // "0A" before the press
        bool grouping;      // chk8Sw, else Check1
        int box;
        Qt::MouseButton button;
        // A type box changes the first two digits and keeps the rest, as 0F07 to 0E07. A grouping
        // box changes the last two, as 8107 to 8100.
        const char* written;
    } presses[] = {
        {"0003", false, 5, Qt::LeftButton, "[050A0403\r"},
        {"0F07", false, 0, Qt::RightButton, "[050A0E07\r"},
        {"8107", true, 0, Qt::LeftButton, "[050A8100\r"},
        {"0000", true, 2, Qt::LeftButton, "[050A0003\r"},  // with "Verify Selection"
    };
    // The selections are seeded anew in each pass, since the one before left them at 00. Bus 1
    // gets 02 and bus 8 gets 01, so none starts empty.
    for (const auto& press : presses) {
        SCOPED_TRACE(press.written);
        // Every bus selected by some switch before.
        for (int bus = 1; bus <= MainAltSelectForm::kBuses; ++bus)
            ASSERT_TRUE(console->setRegister(5, "06", HexByte(bus).toStdString(), HexByte(1 << (bus % 8)).toStdString()));
        ASSERT_TRUE(console->setRegister(5, "0A", "", press.setup));

        auto* setup = openFromMenu<EightSwitchSetupForm>("mnuEightPosSw");
        ASSERT_TRUE(setup);
        // The boxes can be used only once the setup reply is in.
        ASSERT_TRUE(consolesim::waitFor([&] { return setup->editable(); }));
        // Leaves only the traffic of the press to be counted.
        console->clearLog();
        QCheckBox* box = press.grouping ? setup->groupingBox(press.box) : setup->typeBox(press.box);
        const QPoint face(6, box->height() / 2);
        QTest::mousePress(box, press.button, {}, face);
        QTest::mouseRelease(box, press.button, {}, face);
        // The setup write is expected last, so checking earlier could catch another frame.
        ASSERT_TRUE(consolesim::waitFor([&] { return console.log().size() >= 11; }));
        EXPECT_EQ(console.frames().back(), press.written);

        auto* mainAlt = openFromMenu<MainAltSelectForm>("mnuMainAltSel");
        ASSERT_TRUE(mainAlt);
        ASSERT_TRUE(consolesim::waitFor([&] { return mainAlt->readComplete(); }));
        for (int bus = 1; bus <= MainAltSelectForm::kBuses; ++bus) {
            const std::string code = HexByte(bus).toStdString();
            EXPECT_EQ(console->registerValue(5, "06", code), std::optional<std::string>("00")) << code;
            EXPECT_TRUE(drive::ticked(*mainAlt, bus).empty()) << code;
            // Tells a row read as empty from one not yet read, which would also show no ticks.
            EXPECT_TRUE(mainAlt->switchesRead(bus)) << code;
        }
        EXPECT_FALSE(boxes.texts.contains(QStringLiteral("Incorrect Communication With Console")));
        boxes.texts.clear();
    }
}

}  // namespace
