// The pre-fader and output level windows against the serial double.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "FaderDrive.h"
#include "LevelWindowFixture.h"
#include "levels/InputTrimsForm.h"
#include "levels/LevelScales.h"
#include "levels/OutputLevelsForm.h"
#include "levels/PreFaderLevelsForm.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "platform/Services.h"

#include <QLabel>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace qk;
using Entries = std::vector<std::string>;

namespace {

const std::string kPause = "pause 35";

class LevelWindow : public LevelWindowFixture {
protected:
    // A reply of the open window's command from console 5.
    void reply(const std::string& reg, const std::string& level) {
        fake.port()->deliver(QByteArray::fromStdString("[05" + command() + reg + level + "\r"));
    }
    std::string command() const { return form->objectName() == QLatin1String("Form6") ? "02" : "04"; }
    std::string request(const std::string& reg) const { return "[05" + command() + reg + "<CR>"; }
    std::string write(const std::string& reg, const std::string& level) const {
        return "[05" + command() + reg + level + "<CR>";
    }
    // Reads the pre-fader window's walk up to strip `strip`, which takes
    // `level`; the strips before it take level 0 and stay at the bottom.
    void readPreFader(int strip, const std::string& level) {
        for (int k = 0; k <= strip; ++k) reply(InputRegisterField(k + 1).toStdString(), k == strip ? level : "0000");
        fake.wire.clear();
    }
    Fader* fader(int strip) const { return form->fader(strip); }
    int position(int strip) const { return form->fader(strip)->position(); }
    std::string text(int strip) const { return form->stripText(strip).toStdString(); }
    // The strip's text at each pause that `action` takes.
    std::vector<std::string> textAtPauses(int strip, const std::function<void()>& action) {
        std::vector<std::string> texts;
        fake.duringPause = [&](int) { texts.push_back(text(strip)); };
        action();
        fake.duringPause = nullptr;
        return texts;
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

// ---- opening ---------------------------------------------------------------------

TEST_F(LevelWindow, OpeningSendsTheFirstRequestWithFadersAtTheBottom) {
    const struct {
        int console;
        bool preFader;
        const char* name;
        const char* caption;
        std::string firstRequest;
        int strips;
    } table[] = {
        {5, true, "Form6", "PreFader Levels", "[050201<CR>", 48},
        {200, true, "Form6", "PreFader Levels", "[C80201<CR>", 48},
        {5, false, "Form5", "Output Levels", "[050401<CR>", 15},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.firstRequest);
        Module1::setConsole(row.console);
        fake.wire.clear();
        if (row.preFader)
            open<PreFaderLevelsForm>();
        else
            open<OutputLevelsForm>();
        EXPECT_EQ(form->objectName().toStdString(), row.name);
        EXPECT_EQ(form->windowTitle().toStdString(), row.caption);
        EXPECT_EQ(fake.wire.entries(), Entries{row.firstRequest});
        ASSERT_EQ(form->stripCount(), row.strips);
        for (int k = 0; k < row.strips; ++k) {
            EXPECT_EQ(position(k), 0) << k;
            EXPECT_EQ(text(k), "") << k;
        }
    }
}

// ---- the pre-fader read walk --------------------------------------------------------

TEST_F(LevelWindow, PreFaderWalkAsksEveryRegisterInTurnAndPausesOnlyForAMovedFader) {
    open<PreFaderLevelsForm>();
    // Every third level leaves its fader at the bottom, where it opened.
    auto level = [](int strip) { return strip % 3 == 0 ? 0 : 0x0400 * strip + strip; };
    Entries expected{"[050201<CR>"};
    for (int strip = 0; strip < 48; ++strip) {
        ASSERT_EQ(fake.wire.entries(), expected) << "before the reply for strip " << strip;
        EXPECT_TRUE(fake.hourglass());
        reply(InputRegisterField(strip + 1).toStdString(), HexWord(level(strip)).toStdString());
        if (level(strip) != 0) expected.push_back(kPause);
        if (strip < 47) expected.push_back(request(InputRegisterField(strip + 2).toStdString()));
    }
    EXPECT_EQ(fake.wire.entries(), expected);
    EXPECT_FALSE(fake.hourglass());
    EXPECT_TRUE(form->walkFinished());
    for (int strip = 0; strip < 48; ++strip) {
        const LevelBar bar = LevelCodeToBar(level(strip));
        EXPECT_EQ(position(strip), bar.position) << strip;
        EXPECT_EQ(form->stripText(strip), StripText(LevelCodeToDb(level(strip), LevelScale::PreFader)).replace("\r\n", "\n"));
        EXPECT_TRUE(fader(strip)->isEnabled()) << strip;
    }
    // Input A of channel 15, input A of channel 24, input B of channel 1.
    EXPECT_EQ(InputRegisterField(15), "0F");
    EXPECT_EQ(InputRegisterField(24), "18");
    EXPECT_EQ(InputRegisterField(25), "19");
}

// The pause of a moved fader counts from its reply, so that showing the reply
// runs within it; the next request still leaves no sooner than a pause after
// the reply, and so after the request before it. Timed with the real pause.
TEST_F(LevelWindow, TheRequestAfterAMovedFaderLeavesAPauseAfterItsReply) {
    using Clock = std::chrono::steady_clock;
    const platform::Services doubles = platform::installServices(platform::Services{&fake, nullptr, &fake, &fake});
    open<PreFaderLevelsForm>();
    Clock::time_point sent;
    fake.port()->duringOutput = [&] { sent = Clock::now(); };
    for (int strip = 0; strip < 3; ++strip) {
        SCOPED_TRACE(strip);
        const Clock::time_point replied = Clock::now();
        // Each level moves its fader up from the bottom.
        reply(InputRegisterField(strip + 1).toStdString(), "DA5A");
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.wire.frames().size() == std::size_t(strip + 2); }));
        EXPECT_EQ(fake.wire.frames().back(), request(InputRegisterField(strip + 2).toStdString()));
        EXPECT_GE(sent - replied, std::chrono::milliseconds(platform::kSendPauseMs));
        EXPECT_EQ(position(strip), 20992);
    }
    close();
    platform::installServices(doubles);
}

// A pause of the serial double that also keeps, for each pause, the moment
// it was told to count from (none for one that counts from its own start).
class CountedPause : public platform::Pauser {
public:
    using Clock = std::chrono::steady_clock;
    explicit CountedPause(fakes::FakePlatform& fake)
        : fake_(fake), previous_(platform::installServices(platform::Services{&fake, this, &fake, &fake})) {}
    ~CountedPause() override { platform::installServices(previous_); }
    void pause(int ms) override {
        fake_.wire.pause(ms);
        from.emplace_back();
    }
    void pauseSince(Clock::time_point since, int ms) override {
        fake_.wire.pause(ms);
        from.emplace_back(since);
    }
    std::vector<std::optional<Clock::time_point>> from;

private:
    fakes::FakePlatform& fake_;
    platform::Services previous_;
};

// The first pause that a reply's handler takes counts from the moment the
// reply came in, not from the pause's own start: what the window does with
// the reply first runs within the pause. Here taking the reply's text ends
// only once the clock has moved on, so a pause that counted from any moment
// after that would be seen to. A second pause in the same handler counts
// from its own start.
TEST_F(LevelWindow, APauseInAReplysHandlerCountsFromTheReply) {
    using Clock = CountedPause::Clock;
    const struct {
        const char* window;
        bool preFader;
        const char* level;
        std::size_t pauses;
    } table[] = {
        {"pre-fader, a moved fader", true, "DA5A", 1},
        {"output, a fader left where it was", false, "0000", 1},
        {"output, a moved fader", false, "DA5A", 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.window);
        CountedPause pauser(fake);
        if (row.preFader)
            open<PreFaderLevelsForm>();
        else
            open<OutputLevelsForm>();
        fake.wire.clear();
        Clock::time_point taken;
        fake.port()->afterInput = [&] {
            taken = Clock::now();
            while (Clock::now() == taken) {
            }
        };
        const Clock::time_point before = Clock::now();
        reply("01", row.level);
        fake.port()->afterInput = nullptr;

        Entries expected(row.pauses, kPause);
        expected.push_back(request("02"));
        EXPECT_EQ(fake.wire.entries(), expected);
        ASSERT_EQ(pauser.from.size(), row.pauses);
        ASSERT_TRUE(pauser.from[0].has_value()) << "the first pause counts from its own start";
        EXPECT_TRUE(*pauser.from[0] >= before) << "counts from before the reply";
        EXPECT_TRUE(*pauser.from[0] <= taken) << "counts from a moment after the window took the reply";
        if (row.pauses > 1) {
            EXPECT_FALSE(pauser.from[1].has_value()) << "the second pause counts from the reply";
        }
        close();
    }
}

// A refusal that comes while a reply is handled, before the pause the reply
// takes (a moved fader's, or the output window's after every reply) or in
// it, ends the walk there: no pause more, and the next request does not go
// out over it. Its box follows the handler, in all four windows.
TEST_F(LevelWindow, ARefusalWhileAReplyIsHandledEndsTheWalkThere) {
    const struct {
        const char* window;
        std::function<void()> open;
        QByteArray reply;
    } windows[] = {
        {"pre-fader", [this] { open<PreFaderLevelsForm>(); }, "[050201DA5A\r"},
        {"output", [this] { open<OutputLevelsForm>(); }, "[0504010000\r"},
        {"input A trims", [this] { open<InputTrimsForm>(TrimsFormInstances()[0]); }, "[0503018080\r"},
        {"input B trims", [this] { open<InputTrimsForm>(TrimsFormInstances()[1]); }, "[0503198080\r"},
    };
    for (const auto& w : windows)
        for (const bool inPause : {false, true}) {
            SCOPED_TRACE(std::string(w.window) + (inPause ? ", in the pause" : ", before the pause"));
            w.open();
            fake.wire.clear();
            fake.boxes.clear();
            if (inPause) {
                fake.duringPause = [&](int) { fake.port()->deliver("[05NAK\r"); };
            } else {
                fake.port()->afterInput = [&] {
                    fake.port()->afterInput = nullptr;
                    // Its receive event comes from the event loop, after the handler.
                    platform::ModalGuard later;
                    fake.port()->deliver("[05NAK\r");
                };
            }
            fake.port()->deliver(w.reply);
            fake.duringPause = nullptr;
            const Entries sent = inPause ? Entries{kPause} : Entries{};
            EXPECT_EQ(fake.wire.entries(), sent);
            EXPECT_TRUE(fake.boxes.empty());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
            EXPECT_EQ(fake.wire.entries(), sent);
            EXPECT_FALSE(form->formVisible());
            close();
        }
}

TEST_F(LevelWindow, PreFaderRepliesPutTheFaderAndShowTheReceivedLevel) {
    const struct {
        const char* level;
        int position;
        const char* text;
    } table[] = {
        {"0000", 0, "INF"},
        {"DA5A", 20992, "0\ndB"},
        {"FFFF", 32767, "15\ndB"},
        {"8000", 7991, "-36\ndB"},
        {"E6E5", 24575, "4.99\ndB"},
        // Levels no position gives: the nearest position above, the level's own text.
        {"0001", 1, "INF"},
        {"7F7F", 7955, "-36.21\ndB"},
        {"FFFE", 32767, "14.99\ndB"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.level);
        open<PreFaderLevelsForm>();
        fake.wire.clear();
        reply("01", row.level);
        EXPECT_EQ(position(0), row.position);
        EXPECT_EQ(text(0), row.text);
        // Nothing is written back; a fader that moved costs one pause.
        Entries expected;
        if (row.position != 0) expected.push_back(kPause);
        expected.push_back(request("02"));
        EXPECT_EQ(fake.wire.entries(), expected);
        close();
    }
}

// The window opened again finds the fader where its reply puts it.
TEST_F(LevelWindow, TheSameReplyTwiceLeavesTheFaderAndRewritesTheText) {
    open<PreFaderLevelsForm>();
    reply("01", "DA5A");
    QTest::keyClicks(form->textBox(0), "typed");
    reopen();
    fake.wire.clear();
    reply("01", "DA5A");
    EXPECT_EQ(fake.wire.entries(), Entries{request("02")});
    EXPECT_EQ(text(0), "0\ndB");
}

// What the console sends once the walk is over (its echo of a write, say)
// answers no request: it fills nothing and asks for nothing.
TEST_F(LevelWindow, AReplyAfterTheWalkFillsNothingAndAsksForNothing) {
    open<PreFaderLevelsForm>();
    for (int r = 1; r <= 48; ++r) reply(InputRegisterField(r).toStdString(), "0000");
    fake.wire.clear();
    reply("05", "FFFF");
    EXPECT_EQ(position(4), 0);
    EXPECT_TRUE(fake.wire.entries().empty());
}

// While strip 9's request ("0A") is out, a line for another register, or one
// without a level, changes nothing and sends nothing; the walk goes on with
// the reply to its request.
TEST_F(LevelWindow, LinesThatAnswerNoRequestOrCarryNoLevelChangeNothingAndSendNothing) {
    for (const char* line : {"[0502000000\r", "[0502310000\r", "[05020aFFFF\r", "[05021f0000\r", "[0502\r",
                             "[05040AFFFF\r", "[05020BFFFF\r", "[05020Ada5a\r", "[05020ADA5\r", "[05020A\r",
                             "[05020A+DA5\r", "[05020A DA5A\r"}) {
        SCOPED_TRACE(line);
        open<PreFaderLevelsForm>();
        readPreFader(8, "0000");
        fake.port()->deliver(line);
        EXPECT_TRUE(fake.wire.entries().empty());
        for (int k = 0; k < 48; ++k) {
            EXPECT_EQ(position(k), 0) << k;
            EXPECT_EQ(text(k), k < 9 ? "INF" : "") << k;
        }
        EXPECT_FALSE(fader(9)->isEnabled());
        EXPECT_FALSE(form->stripRead(9));
        EXPECT_TRUE(fake.hourglass());
        reply("0A", "DA5A");
        EXPECT_EQ(position(9), 20992);
        EXPECT_TRUE(fader(9)->isEnabled());
        EXPECT_EQ(fake.wire.entries(), (Entries{kPause, request("0B")}));
        close();
    }
}

// ---- writing a level ----------------------------------------------------------------

TEST_F(LevelWindow, AStepWritesAtOnceBetweenTwoPausesAndThenShowsItsText) {
    const struct {
        const char* name;
        int strip;
        const char* level;  // read first
        std::function<void(Fader*)> step;
        int position;
        std::string frame;
        const char* text;
    } table[] = {
        {"up arrow", 9, "DA58", [](Fader* f) { drive::clickPart(f, drive::kUpArrow); }, 20992, "[05020ADA5A<CR>", "0\ndB"},
        {"trough", 9, "DA58", [](Fader* f) { drive::clickPart(f, drive::kTroughAbove); }, 20992, "[05020ADA5A<CR>",
         "0\ndB"},
        {"down arrow", 9, "DA58", [](Fader* f) { drive::clickPart(f, drive::kDownArrow); }, 20990, "[05020ADA57<CR>",
         "-0.01\ndB"},
        {"key up", 9, "DA58",
         [](Fader* f) {
             // A click on the thumb, which moves nothing, gives it the keyboard.
             f->window()->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(f->window()));
             QTest::mouseClick(f, Qt::LeftButton, {}, f->partRect(QStyle::SC_ScrollBarSlider).center());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
         },
         20992, "[05020ADA5A<CR>", "0\ndB"},
        {"page up", 9, "DA58", [](Fader* f) { QTest::keyClick(f, Qt::Key_PageUp); }, 20992, "[05020ADA5A<CR>", "0\ndB"},
        {"home", 47, "0000", [](Fader* f) { QTest::keyClick(f, Qt::Key_Home); }, 32767, "[050230FFFF<CR>", "15\ndB"},
        {"end", 0, "FFFF", [](Fader* f) { QTest::keyClick(f, Qt::Key_End); }, 0, "[0502010000<CR>", "INF"},
        {"to 2", 0, "0004", [](Fader* f) { drive::clickPart(f, drive::kUpArrow); }, 2, "[0502010009<CR>", "-86.99\ndB"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        open<PreFaderLevelsForm>();
        readPreFader(row.strip, row.level);
        const std::string before = text(row.strip);
        // The old text stands through the pause before the write.
        EXPECT_EQ(textAtPauses(row.strip, [&] { row.step(fader(row.strip)); }),
                  (std::vector<std::string>{before, row.text}));
        EXPECT_EQ(position(row.strip), row.position);
        EXPECT_EQ(fake.wire.entries(), (Entries{kPause, row.frame, kPause}));
        EXPECT_EQ(text(row.strip), row.text);
        EXPECT_FALSE(form->throttleArmed());
        close();
    }
}

TEST_F(LevelWindow, ADraggedThumbIsWrittenOncePerTickAndOnRelease) {
    open<PreFaderLevelsForm>();
    readPreFader(9, "DA5A");
    drive::ThumbDrag drag(fader(9));
    drag.moveBy(-4);
    const int first = position(9);
    EXPECT_GT(first, 20992);
    drag.moveBy(-4);
    EXPECT_GT(position(9), first);
    // Position 22207 is level DE9A, 1.69 dB.
    ASSERT_EQ(position(9), 22207);
    // Nothing leaves until the tick; the text follows the thumb.
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(form->throttleArmed());
    EXPECT_TRUE(form->writeThrottleTimer().isActive());
    EXPECT_EQ(form->writeThrottleTimer().interval(), 50);
    EXPECT_EQ(text(9), "1.69\ndB");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->throttleArmed(); }));
    EXPECT_EQ(fake.wire.entries(), Entries{write("0A", "DE9A")});
    EXPECT_FALSE(form->writeThrottleTimer().isActive());

    // The next move arms it again; the release writes at once, tick or no tick.
    fake.wire.clear();
    drag.moveBy(-6);
    EXPECT_TRUE(form->throttleArmed());
    drag.release();
    // Position 23139 is level E1DE, 2.99 dB.
    ASSERT_EQ(position(9), 23139);
    const std::string final = write("0A", "E1DE");
    EXPECT_EQ(fake.wire.entries(), (Entries{kPause, final, kPause}));
    EXPECT_EQ(text(9), "2.99\ndB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->throttleArmed(); }));
    EXPECT_EQ(fake.wire.entries(), (Entries{kPause, final, kPause, final}));
}

TEST_F(LevelWindow, TheTickWritesTheFaderAsItStandsNotAsTheLastDragLeftIt) {
    open<PreFaderLevelsForm>();
    readPreFader(9, "DA5A");
    drive::ThumbDrag drag(fader(9));
    drag.moveBy(-4);
    drag.release();
    // A key moves it on before the tick: the last frame must be where it stands.
    QTest::keyClick(fader(9), Qt::Key_Home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->throttleArmed(); }));
    const Entries frames = fake.wire.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], "[05020AFFFF<CR>");
    EXPECT_EQ(frames[2], "[05020AFFFF<CR>");
}

TEST_F(LevelWindow, ARefusalInPiecesOrALostPortStopsTheThrottleAndNothingMoreIsSent) {
    const struct {
        const char* name;
        std::vector<QByteArray> pieces;  // none: the device goes away
    } table[] = {
        {"refusal in pieces", {"N", "AK"}},
        {"lost port", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        fake.boxes.clear();
        open<PreFaderLevelsForm>();
        readPreFader(9, "DA5A");
        readPreFader(10, "DA5A");
        drive::ThumbDrag drag(fader(9));
        drag.moveBy(-4);
        ASSERT_TRUE(form->throttleArmed());
        const std::string texts[] = {text(9), text(10)};
        if (row.pieces.empty()) fake.port()->loseDevice();
        for (const QByteArray& piece : row.pieces) fake.port()->deliver(piece);
        ASSERT_EQ(fake.boxes.size(), 1u);  // the link has ended
        EXPECT_FALSE(form->writeThrottleTimer().isActive());
        EXPECT_FALSE(form->throttleArmed());

        drag.moveBy(-4);
        drag.release();
        QTest::keyClick(fader(10), Qt::Key_Up);
        drive::clickPart(fader(10), drive::kUpArrow);
        EXPECT_FALSE(form->writeThrottleTimer().isActive());
        EXPECT_EQ(text(9), texts[0]);
        EXPECT_EQ(text(10), texts[1]);
        EXPECT_TRUE(fake.wire.entries().empty());
        close();
    }
}

TEST_F(LevelWindow, UnloadStopsTheThrottle) {
    open<PreFaderLevelsForm>();
    readPreFader(0, "DA5A");
    drive::ThumbDrag drag(fader(0));
    drag.moveBy(-4);
    ASSERT_TRUE(form->writeThrottleTimer().isActive());
    form->unload();
    EXPECT_FALSE(form->writeThrottleTimer().isActive());
    form.reset();
    EXPECT_TRUE(fake.wire.entries().empty());
}

// ---- output levels -------------------------------------------------------------------

TEST_F(LevelWindow, OutputWalkSkipsRegister0BAndPausesAfterEveryReply) {
    open<OutputLevelsForm>();
    const struct {
        const char* reg;
        int strip;
        const char* level;
    } walk[] = {
        {"01", 0, "0000"}, {"02", 2, "0004"}, {"03", 4, "0009"}, {"04", 5, "8000"}, {"05", 6, "F5F5"},
        {"06", 7, "FFFF"}, {"07", 8, "0001"}, {"08", 9, "0000"}, {"09", 1, "F5F4"}, {"0A", 3, "E6E5"},
        {"0C", 10, "0000"}, {"0D", 11, "DA5A"}, {"0E", 12, "0000"}, {"0F", 13, "1234"}, {"10", 14, "FFFE"},
    };
    Entries expected{request("01")};
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        ASSERT_EQ(fake.wire.entries(), expected) << walk[i].reg;
        reply(walk[i].reg, walk[i].level);
        const int code = HexValue(QString::fromLatin1(walk[i].level));
        if (code != 0) expected.push_back(kPause);  // the moved fader's own
        expected.push_back(kPause);                 // after every reply
        if (i + 1 < std::size(walk)) expected.push_back(request(walk[i + 1].reg));
    }
    EXPECT_EQ(fake.wire.entries(), expected);
    EXPECT_FALSE(fake.hourglass());
    for (const auto& row : walk) {
        const int code = HexValue(QString::fromLatin1(row.level));
        EXPECT_EQ(position(row.strip), LevelCodeToBar(code).position) << row.reg;
        EXPECT_EQ(form->stripText(row.strip),
                  StripText(LevelCodeToDb(code, LevelScale::Output)).replace("\r\n", "\n"))
            << row.reg;
    }
    EXPECT_EQ(text(5), "-47\ndB");
    EXPECT_EQ(text(6), "0\ndB");
    EXPECT_EQ(position(6), 29056);
    EXPECT_EQ(text(7), "4\ndB");
    EXPECT_EQ(text(3), "-6.01\ndB");
    EXPECT_EQ(text(4), "-97.99\ndB");
    EXPECT_EQ(text(14), "3.99\ndB");

    // Register "0B" belongs to no strip: nothing changes, nothing is sent.
    fake.wire.clear();
    reply("0B", "FFFF");
    EXPECT_TRUE(fake.wire.entries().empty());
}

TEST_F(LevelWindow, OutputStripsWriteTheirOwnRegister) {
    open<OutputLevelsForm>();
    for (const char* reg : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0C"})
        reply(reg, reg == std::string("09") || reg == std::string("0C") ? "F5F5" : "0000");
    fake.wire.clear();
    const std::string before = text(1);
    // The text follows the write: the old one stands through the pause before it.
    EXPECT_EQ(textAtPauses(1, [&] { drive::clickPart(fader(1), drive::kDownArrow); }),
              (std::vector<std::string>{before, "-0.01\ndB"}));
    EXPECT_EQ(fake.wire.entries(), (Entries{kPause, write("09", "F5F4"), kPause}));
    EXPECT_EQ(text(1), "-0.01\ndB");
    fake.wire.clear();
    QTest::keyClick(fader(10), Qt::Key_Home);
    EXPECT_EQ(fake.wire.entries(), (Entries{kPause, write("0C", "FFFF"), kPause}));
    EXPECT_EQ(text(10), "4\ndB");
}

// ---- layout ------------------------------------------------------------------------

// A fader is painted in bands, and the bands the slider does not reach are
// kept: it still shows, pixel for pixel, what the style draws for a scroll bar
// standing as it does, read or not, wherever its slider stands.
TEST_F(LevelWindow, FadersShowWhatTheStyleDrawsForTheirBar) {
    open<PreFaderLevelsForm>();
    // Sliders all along the bar, at both ends and where the bands meet; the
    // last two strips stay unread.
    const char* levels[] = {"0000", "0009", "1000", "4000", "6A00", "8000", "9800", "A400", "B000",
                            "BC00", "C800", "D000", "DA5A", "E000", "E800", "F000", "F800", "FFFF"};
    const int read = int(std::size(levels));
    for (int strip = 0; strip < read; ++strip) reply(InputRegisterField(strip + 1).toStdString(), levels[strip]);
    for (int strip = 0; strip < read + 2; ++strip) {
        SCOPED_TRACE(strip);
        Fader* shown = fader(strip);
        // The style's own scroll bar beside it, in the same window.
        QScrollBar bar(Qt::Vertical, shown->parentWidget());
        bar.hide();
        bar.setGeometry(shown->geometry());
        bar.setRange(shown->minimum(), shown->maximum());
        bar.setPageStep(shown->pageStep());
        bar.setValue(shown->value());
        bar.setEnabled(shown->isEnabled());
        EXPECT_EQ(shown->isEnabled(), strip < read);
        EXPECT_TRUE(shown->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                    bar.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(LevelWindow, StripsStandWhereTheyAreDesignedWithTheLoudEndAtTheTop) {
    open<PreFaderLevelsForm>();
    expectTwoRowStrips(95);
    QStringList captions;
    for (QLabel* l : form->findChildren<QLabel*>()) captions << l->text();
    EXPECT_EQ(captions.count("Channel"), 2);
    EXPECT_EQ(captions.count("Input A"), 1);
    EXPECT_EQ(captions.count("Input B"), 1);
    EXPECT_EQ(captions.count("24"), 2);

    // The loud end is at the top.
    reply("01", "FFFF");
    reply("02", "0000");
    EXPECT_LT(fader(0)->partRect(QStyle::SC_ScrollBarSlider).top(), fader(0)->height() / 4);
    EXPECT_GT(fader(1)->partRect(QStyle::SC_ScrollBarSlider).bottom(), fader(1)->height() * 3 / 4);
    close();

    open<OutputLevelsForm>();
    EXPECT_EQ(form->size(), widgets::twipsSize(15435, 13215));
    const struct {
        int strip, left;
    } out[] = {{0, 480}, {1, 1200}, {4, 3840}, {5, 5640}, {14, 5640 + 960 * 9}};
    for (const auto& s : out) EXPECT_TRUE(nearTwips(placeOf(fader(s.strip)), s.left + 90, 3960 + 840)) << s.strip;
    captions.clear();
    for (QLabel* l : form->findChildren<QLabel*>()) captions << l->text();
    for (const char* c : {"PGM", "AUD", "Utility Bus", "TEL", "10"}) EXPECT_EQ(captions.count(c), 1) << c;
    EXPECT_EQ(captions.count("L"), 2);
    EXPECT_EQ(captions.count("R"), 2);
}

}  // namespace
