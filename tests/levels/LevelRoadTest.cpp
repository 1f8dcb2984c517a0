// The level windows against the console simulator, through the real Qt serial
// port on a pseudo-terminal.

#include "FakeMainWindow.h"
#include "FaderDrive.h"
#include "LevelWindowFixture.h"
#include "RecordedBoxes.h"
#include "WatchedSerial.h"
#include "levels/InputTrimsForm.h"
#include "levels/LevelScales.h"
#include "levels/OutputLevelsForm.h"
#include "levels/PreFaderLevelsForm.h"
#include "link/Numeric.h"

#include <QTest>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace qk;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Frames = std::vector<std::string>;

namespace {

class LevelsOverTheLine : public LevelWindowFixture {
protected:
    bool walked() {
        return consolesim::waitFor([&] { return form->walkFinished(); }, 20s);
    }
    // Waits until the simulator has logged n frames.
    bool logged(std::size_t n) {
        return consolesim::waitFor([&] { return console.log().size() >= n; });
    }

    consolesim::ScopedSimulator console{{5}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

TEST_F(LevelsOverTheLine, PreFaderWalkReadsAll48AndPausesAfterEachMovedFader) {
    // Odd registers hold 0000, where the faders open: those replies move nothing.
    auto level = [](int r) { return r % 2 ? 0 : 0x1357 * r % 0x10000; };
    for (int r = 1; r <= 48; ++r)
        ASSERT_TRUE(console->setRegister(5, "02", InputRegisterField(r).toStdString(), HexWord(level(r)).toStdString()));
    open<PreFaderLevelsForm>();
    ASSERT_TRUE(walked());

    const std::vector<consolesim::LoggedFrame> log = console.log();
    Frames expected;
    for (int r = 1; r <= 48; ++r) expected.push_back("[0502" + InputRegisterField(r).toStdString() + "\r");
    EXPECT_EQ(console.frames(), expected);
    for (int r = 1; r <= 48; ++r) {
        const int strip = r - 1;
        EXPECT_EQ(form->fader(strip)->position(), LevelCodeToBar(level(r)).position) << r;
        EXPECT_TRUE(form->stripRead(strip));
        // The request after a reply that moved a fader waits for its pause;
        // the simulator answered only after it had logged the request.
        if (r < 48 && level(r) != 0) {
            EXPECT_GE(log[std::size_t(r)].at - log[std::size_t(r - 1)].at, 35ms) << r;
        }
    }
    EXPECT_FALSE(platform::services().pointer->hourglass());
}

TEST_F(LevelsOverTheLine, AnArrowStepWritesBetweenTwoPauses) {
    ASSERT_TRUE(console->setRegister(5, "02", "0A", "DA58"));
    open<PreFaderLevelsForm>();
    ASSERT_TRUE(walked());
    console->clearLog();

    const auto clicked = Clock::now();
    drive::clickPart(form->fader(9), drive::kUpArrow);
    const auto returned = Clock::now();
    ASSERT_TRUE(logged(1));
    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "[05020ADA5A\r");
    EXPECT_GE(log[0].at - clicked, 35ms);
    // The second pause holds the handler after the write.
    EXPECT_GE(returned - clicked, 70ms);
    EXPECT_EQ(console->registerValue(5, "02", "0A"), std::optional<std::string>("DA5A"));
}

TEST_F(LevelsOverTheLine, ADragWritesAtMostOncePerTickAndTheReleaseWritesTheLastPosition) {
    open<PreFaderLevelsForm>();
    ASSERT_TRUE(walked());
    console->clearLog();

    // Where the thumb stands at each tick, and the level that position writes.
    const struct {
        int position;
        const char* frame;
    } ticks[] = {{22362, "[050201DF25\r"}, {23760, "[050201E40A\r"}, {25158, "[050201E8F4\r"}};
    drive::ThumbDrag drag(form->fader(0));
    for (std::size_t tick = 1; tick <= 3; ++tick) {
        // Several moves between two ticks: only the tick writes, where the thumb stands.
        for (int move = 0; move < 3; ++move) drag.moveBy(-3);
        ASSERT_EQ(form->fader(0)->position(), ticks[tick - 1].position);
        ASSERT_TRUE(logged(tick));
        EXPECT_EQ(console.log().size(), tick);
        EXPECT_EQ(console.log().back().text, ticks[tick - 1].frame);
    }
    drag.release();
    ASSERT_TRUE(logged(4));
    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 4u);
    // Each tick was armed by a move made after the frame before it was logged.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_GE(log[i].at - log[i - 1].at, 50ms) << i;
    EXPECT_EQ(log[3].text, "[050201E8F4\r");
    EXPECT_EQ(*console->registerValue(5, "02", "01"), "E8F4");
}

TEST_F(LevelsOverTheLine, OutputWalkSkips0BAndStrip1IsRegister09) {
    ASSERT_TRUE(console->setRegister(5, "04", "09", "F5F5"));
    open<OutputLevelsForm>();
    ASSERT_TRUE(walked());
    const Frames reads{"[050401\r", "[050402\r", "[050403\r", "[050404\r", "[050405\r",
                       "[050406\r", "[050407\r", "[050408\r", "[050409\r", "[05040A\r",
                       "[05040C\r", "[05040D\r", "[05040E\r", "[05040F\r", "[050410\r"};
    EXPECT_EQ(console.frames(), reads);
    // Every reply is followed by a pause before the next request.
    const std::vector<consolesim::LoggedFrame> log = console.log();
    for (std::size_t i = 1; i < log.size(); ++i) EXPECT_GE(log[i].at - log[i - 1].at, 35ms) << i;
    EXPECT_EQ(form->fader(1)->position(), 29056);
    EXPECT_EQ(form->stripText(1), "0\ndB");

    console->clearLog();
    drive::clickPart(form->fader(1), drive::kDownArrow);
    ASSERT_TRUE(logged(1));
    EXPECT_EQ(console.frames(), Frames{"[050409F5F4\r"});
    EXPECT_EQ(console->registerValue(5, "04", "09"), std::optional<std::string>("F5F4"));
}

TEST_F(LevelsOverTheLine, ARefusalInTwoPiecesEndsTheTalkEvenWithATickDue) {
    // Every frame the window hands to the port, and how many it had handed
    // over when the refusal box came up.
    struct : fakes::RecordedBoxes {
        std::function<void()> onShow;
        void show(QWidget* w, const QString& text, platform::BoxIcon icon, const QString& title) override {
            RecordedBoxes::show(w, text, icon, title);
            onShow();
        }
    } refusalBoxes;
    std::vector<QByteArray> handed;
    std::size_t handedAtRefusal = 0;
    refusalBoxes.onShow = [&] { handedAtRefusal = handed.size(); };
    watched::WatchedSerialFactory serial([&](const QByteArray& frame, bool) { handed.push_back(frame); });

    open<PreFaderLevelsForm>();
    ASSERT_TRUE(walked());
    consolesim::Faults faults;
    faults.nakFrame = 1;
    faults.splitAt = {1};  // "N", then "AK" and the carriage return
    console->setFaults(faults);
    console->clearLog();

    // The first tick's write is refused; the thumb moves on meanwhile, so the
    // next tick is due when the refusal comes.
    drive::ThumbDrag drag(form->fader(0));
    drag.moveBy(-3);
    ASSERT_TRUE(logged(1));
    drag.moveBy(-3);
    ASSERT_TRUE(consolesim::waitFor([&] { return form->link().refused(); }));
    EXPECT_EQ(refusalBoxes.texts, QStringList{"Incorrect Communication With Console"});
    EXPECT_FALSE(form->writeThrottleTimer().isActive());
    EXPECT_FALSE(form->link().portOpen());

    drag.moveBy(-3);
    drag.release();
    // No tick is left to fire, and nothing more was handed over.
    EXPECT_FALSE(form->throttleArmed());
    EXPECT_FALSE(form->writeThrottleTimer().isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(handed.size(), handedAtRefusal);
    EXPECT_GE(handedAtRefusal, 1u);
    EXPECT_EQ(console.log()[0].refused, true);
}

// ---- input trims --------------------------------------------------------------

class TrimsOverTheLine : public LevelWindowFixture {
protected:
    void SetUp() override {
        LevelWindowFixture::SetUp();
        Module1::setConsole(1);
    }
    consolesim::ScopedSimulator console{{1}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

TEST_F(TrimsOverTheLine, EachWindowReadsItsRegistersTwiceAndWritesBothSidesOfAChannel) {
    const struct {
        int instance;
        int firstRegister;
        const char* channel10;  // register of channel 10
        const char* channel5;
        const char* write;
    } table[] = {
        {0, 1, "0A", "05", "[0103059B7F\r"},
        {1, 25, "22", "1D", "[01031D9B7F\r"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.write);
        ASSERT_TRUE(console->setRegister(1, "03", row.channel10, "2A9B"));
        // Left bar at 99, right at 128.
        ASSERT_TRUE(console->setRegister(1, "03", row.channel5, "9C7F"));
        console->clearLog();
        open<InputTrimsForm>(TrimsFormInstances()[std::size_t(row.instance)]);
        ASSERT_TRUE(consolesim::waitFor([&] { return form->walkFinished(); }, 20s));

        Frames reads;
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j < 24; ++j)
                reads.push_back("[0103" + InputRegisterField(row.firstRegister + j).toStdString() + "\r");
        EXPECT_EQ(console.frames(), reads);
        EXPECT_EQ(form->fader(9)->position(), 255 - 0x2A);
        EXPECT_EQ(form->fader(33)->position(), 255 - 0x9B);
        EXPECT_EQ(form->stripText(9), "-8.5\ndB");
        EXPECT_EQ(form->stripText(33), "2.8\ndB");
        EXPECT_EQ(form->fader(4)->position(), 99);
        EXPECT_EQ(form->fader(28)->position(), 128);

        console->clearLog();
        drive::clickPart(form->fader(4), drive::kDownArrow);
        ASSERT_TRUE(consolesim::waitFor([&] { return console.log().size() >= 1; }));
        EXPECT_EQ(console.frames(), Frames{row.write});
        EXPECT_EQ(console->registerValue(1, "03", row.channel5), std::optional<std::string>("9B7F"));
        close();
    }
}

}  // namespace
