// The eight-position switch setup window against the console simulator,
// through the real Qt serial port on a pseudo-terminal.

#include "EightSwitchView.h"
#include "FakeMainWindow.h"
#include "RecordedBoxes.h"
#include "WatchedSerial.h"
#include "WindowFixture.h"
#include "link/ModuleVariables.h"
#include "switches/EightSwitchSetupForm.h"

#include <QTest>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace std::chrono_literals;
using qk::EightSwitchSetupForm;

namespace {

class EightSwitchOverTheLine : public WindowFixture<EightSwitchSetupForm> {
protected:
    EightSwitchOverTheLine() : WindowFixture(5) {}

    std::string grouping() const { return view::grouping(*form); }
    std::string frames() const { return view::frames(*form); }

    consolesim::ScopedSimulator console{{5}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

TEST_F(EightSwitchOverTheLine, TheWindowReadsTheRegisterAndShowsIt) {
    ASSERT_TRUE(console->setRegister(5, "0A", "", "8103"));
    open();
    ASSERT_TRUE(consolesim::waitFor([&] { return form->editable(); }));
    EXPECT_EQ(console.frames(), std::vector<std::string>{"[050A\r"});
    // Check1(1) and Check1(15) ticked, Check1(0) and Check1(14) cleared.
    EXPECT_EQ(view::types(*form), "MPPPPPPM");
    EXPECT_EQ(grouping(), "00110");
    EXPECT_EQ(frames(), "10");
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(EightSwitchOverTheLine, EachModeDigitSetsTheGroupingBoxesAndFrames) {
    const struct {
        const char* mode;
        const char* grouping;
        const char* frames;
        bool editable;
    } cases[] = {
        {"0", "10000", "00", true}, {"1", "01010", "00", true}, {"3", "00110", "10", true},
        {"5", "01001", "01", true}, {"7", "00101", "11", true},
        // Never written: changes no grouping box, and the window takes no edit.
        {"6", "00000", "00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(console->setRegister(5, "0A", "", std::string("810") + c.mode));
        open();
        // The mask digits come in the same line as the mode.
        ASSERT_TRUE(consolesim::waitFor([&] { return form->typeBox(1)->isChecked(); }));
        EXPECT_EQ(grouping(), c.grouping);
        EXPECT_EQ(frames(), c.frames);
        EXPECT_EQ(form->editable(), c.editable);
    }
}

TEST_F(EightSwitchOverTheLine, APressClearsEveryBusSelectionThenItsReleaseWritesTheRegister) {
    ASSERT_TRUE(console->setRegister(5, "0A", "", "0003"));
    ASSERT_TRUE(console->fillRegisters(5, "06", "81"));
    open();
    ASSERT_TRUE(consolesim::waitFor([&] { return form->editable(); }));
    console->clearLog();

    QCheckBox* momentary3 = form->typeBox(5);
    const QPoint face(6, momentary3->height() / 2);
    const auto pressed = std::chrono::steady_clock::now();
    QTest::mousePress(momentary3, Qt::LeftButton, {}, face);
    QTest::mouseRelease(momentary3, Qt::LeftButton, {}, face);
    EXPECT_TRUE(momentary3->isChecked());
    EXPECT_FALSE(form->typeBox(4)->isChecked());

    ASSERT_TRUE(consolesim::waitFor([&] { return console.log().size() >= 11; }));
    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 11u);
    const char* buses[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A"};
    for (int b = 0; b < 10; ++b) {
        EXPECT_EQ(log[b].text, std::string("[0506") + buses[b] + "00\r");
        // A pause before each clear; measured from the press, since the
        // simulator's read times may lag behind the line.
        EXPECT_GE(log[b].at - pressed, 35ms * (b + 1)) << "clear of bus " << buses[b];
        EXPECT_EQ(console->registerValue(5, "06", buses[b]), std::optional<std::string>("00"));
    }
    // And one after the last clear, before the write.
    EXPECT_EQ(log[10].text, "[050A0403\r");
    EXPECT_GE(log[10].at - pressed, 35ms * 11);
    EXPECT_EQ(console->registerValue(5, "0A", ""), std::optional<std::string>("0403"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(EightSwitchOverTheLine, ARefusalWhileVerifySelectionIsOpenIsHandledAfterItAndTheRegisterIsNotWritten) {
    std::vector<QByteArray> handed;
    watched::WatchedSerialFactory serial([&](const QByteArray& frame, bool) { handed.push_back(frame); });
    ASSERT_TRUE(console->setRegister(5, "0A", "", "0000"));
    open();
    ASSERT_TRUE(consolesim::waitFor([&] { return form->editable(); }));
    handed.clear();

    // The console refuses while the box is open, which stays open until the
    // refusal has reached the port.
    bool refusalWhileOpen = false;
    boxes.whileOpen = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Verify Selection"))) return;
        console->sendUnasked("[05NAK\r");
        refusalWhileOpen = consolesim::waitFor([&] { return form->link().refusalWaiting(); });
    };
    QCheckBox* free14 = form->groupingBox(2);
    const QPoint face(6, free14->height() / 2);
    QTest::mousePress(free14, Qt::LeftButton, {}, face);
    QTest::mouseRelease(free14, Qt::LeftButton, {}, face);
    ASSERT_TRUE(refusalWhileOpen);
    EXPECT_EQ(boxes.texts, QStringList{"Verify Selection of Switches 5 to 8"});
    EXPECT_FALSE(form->link().refused());

    ASSERT_TRUE(consolesim::waitFor([&] { return form->link().refused(); }));
    EXPECT_EQ(boxes.texts,
              (QStringList{"Verify Selection of Switches 5 to 8", "Incorrect Communication With Console"}));
    EXPECT_FALSE(form->formVisible());
    EXPECT_FALSE(form->link().portOpen());
    // The ten clears went out, the register write did not.
    ASSERT_EQ(handed.size(), 10u);
    EXPECT_EQ(handed.back(), "[05060A00\r");
    EXPECT_EQ(console->registerValue(5, "0A", ""), std::optional<std::string>("0000"));
}

}  // namespace
