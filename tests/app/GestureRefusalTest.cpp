// A refusal that arrives while a user's edit pauses or sends waits for that
// handler to end; the write that ends the edit is not sent over it, and the
// edit takes no pause more. One row per window and gesture, against the serial
// double. A lost port ends a burst or a fader step just as early.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "FaderDrive.h"
#include "MainAltDriver.h"
#include "WindowFixture.h"
#include "levels/CueExclusiveForm.h"
#include "levels/PreFaderLevelsForm.h"
#include "link/ConsoleFrame.h"
#include "link/SerialPortTerminationForm.h"
#include "routing/RoutingFormInstance.h"
#include "routing/UtilityBusRoutingForm.h"
#include "switches/MainAltSelectForm.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace qk;

namespace {

class GestureRefusalTest : public WindowFixture<ChildForm> {
protected:
    GestureRefusalTest() : WindowFixture(5) {}

    void deliver(const QString& text) { fake.port()->deliver(text.toLatin1()); }

    // Each window opened with everything it reads answered, so that it takes edits.
    void openMainAlt() {
        open<MainAltSelectForm>();
        deliver("[050A0000\r");
        for (int bus = 1; bus <= MainAltSelectForm::kBuses; ++bus) deliver("[0506" + UtilityBusCode(bus) + "00\r");
        for (int bus = 1; bus <= MainAltSelectForm::kBuses; ++bus) deliver("[0507" + UtilityBusCode(bus) + "0000\r");
    }
    void openRouting() {
        open<UtilityBusRoutingForm>(*routingFormInstance(QStringLiteral("mnuUtil1Main")));
        for (int n = 1; n <= 24; ++n) deliver("[050801" + ChannelCode(n) + "0000\r");
    }
    void openCue() {
        open<CueExclusiveForm>();
        for (int n = 1; n <= 24; ++n) deliver("[0505" + ChannelCode(n) + "00\r");
    }
    void openTermination() {
        open<SerialPortTerminationForm>();
        deliver("[050B00\r");
    }
    void openPreFader() {
        open<PreFaderLevelsForm>();
        for (int r = 1; r <= 10; ++r) deliver("[0502" + InputRegisterField(r) + (r == 10 ? "DA58\r" : "0000\r"));
    }

    // The window open now.
    template <class Form>
    Form& shown() const {
        return static_cast<Form&>(*form);
    }
    // Opens a window with `open`; the log and the boxes start empty.
    void openAfresh(const std::function<void()>& open) {
        open();
        ASSERT_TRUE(form->formVisible());
        fake.wire.clear();
        fake.boxes.clear();
    }
    // The gestures that write more than one frame.
    void allBurst() { QTest::mouseClick(shown<UtilityBusRoutingForm>().allButton(3), Qt::LeftButton); }
    void faderStep() { drive::clickPart(shown<PreFaderLevelsForm>().fader(9), drive::kUpArrow); }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

TEST_F(GestureRefusalTest, ARefusalDuringAGesturesPauseStopsItsWrite) {
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> gesture;
        int refusalAt;  // the pause of the gesture the refusal comes in
        size_t framesBefore;
    } cases[] = {
        {"main/alt switch box", [this] { openMainAlt(); },
         [this] { drive::click(shown<MainAltSelectForm>().box(3, 5)); }, 0, 0},
        {"main/alt list pick", [this] { openMainAlt(); },
         [this] { drive::pick(shown<MainAltSelectForm>().list(2, 0), 3); }, 0, 0},
        {"routing box", [this] { openRouting(); },
         [this] { drive::click(shown<UtilityBusRoutingForm>().box(5, 2)); }, 0, 0},
        // The channels written before the refusal came stay written; none after.
        {"routing ALL", [this] { openRouting(); },
         [this] { allBurst(); }, 5, 5},
        {"cue box", [this] { openCue(); }, [this] { drive::click(shown<CueExclusiveForm>().box(6)); }, 0, 0},
        {"termination box", [this] { openTermination(); },
         [this] { drive::click(shown<SerialPortTerminationForm>().mainPort()); }, 0, 0},
        {"fader step", [this] { openPreFader(); },
         [this] { faderStep(); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openAfresh(c.open));
        fake.duringPause = [&](int index) {
            if (index == c.refusalAt) deliver(QStringLiteral("NAK"));
        };
        c.gesture();
        fake.duringPause = nullptr;
        EXPECT_EQ(fake.wire.frames().size(), c.framesBefore);
        // Nothing after the pause the refusal came in.
        EXPECT_EQ(fake.wire.entries().size(), c.framesBefore + size_t(c.refusalAt) + 1);
        EXPECT_EQ(fake.wire.entries().back(), "pause 35");
        // The refusal is handled after the gesture's handler, as usual.
        EXPECT_TRUE(fake.boxes.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
        EXPECT_FALSE(form->formVisible());
        EXPECT_FALSE(fake.port()->portOpen());
        EXPECT_EQ(fake.wire.frames().size(), c.framesBefore);
        close();
    }
}

TEST_F(GestureRefusalTest, ALostPortEndsABurstOrAFaderStepThere) {
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> gesture;
        bool inWrite;  // the device goes in a write, or else in a pause
        int at;        // which of them, 0 for the first
    } cases[] = {
        {"routing ALL, in a pause", [this] { openRouting(); },
         [this] { allBurst(); }, false, 5},
        {"routing ALL, in a write", [this] { openRouting(); },
         [this] { allBurst(); }, true, 5},
        {"fader step, in its first pause", [this] { openPreFader(); },
         [this] { faderStep(); }, false, 0},
        {"fader step, in its write", [this] { openPreFader(); },
         [this] { faderStep(); }, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openAfresh(c.open));
        fake.duringPause = [&](int index) {
            if (!c.inWrite && index == c.at) fake.port()->loseDevice();
        };
        int writes = 0;
        fake.port()->duringOutput = [&] {
            if (c.inWrite && writes++ == c.at) fake.port()->loseDevice();
        };
        c.gesture();
        fake.duringPause = nullptr;
        // Each frame comes after its pause; nothing comes after the loss.
        const size_t sent = c.inWrite ? 2 * size_t(c.at) + 2 : 2 * size_t(c.at) + 1;
        EXPECT_EQ(fake.wire.entries().size(), sent);
        EXPECT_TRUE(fake.boxes.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
        EXPECT_FALSE(form->formVisible());
        EXPECT_EQ(fake.wire.entries().size(), sent);
        close();
    }
}

}  // namespace
