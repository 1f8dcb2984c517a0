// The input trim windows (Form7 and Form12) against the serial double.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "FaderDrive.h"
#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "LevelWindowFixture.h"
#include "PaintWatch.h"
#include "WatchedPause.h"
#include "WindowTest.h"
#include "forms/FormCatalog.h"
#include "levels/InputTrimsForm.h"
#include "levels/LevelScales.h"
#include "widgets/Layout.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qk;
using leveltest::hexByte;
using Entries = std::vector<std::string>;

namespace {

const std::string kPause = "pause 35";
constexpr int kFormA = 0;
constexpr int kFormB = 1;

class TrimWindow : public LevelWindowFixture {
protected:
    // The window the main window's item makes, loaded for console `console`.
    InputTrimsForm& openTrims(int which, int console = 1) {
        Module1::setConsole(console);
        id = hexByte(console);
        firstRegister = which == kFormA ? 1 : 25;
        registerAllForms();
        ChildForm* made = formFactory(QString::fromLatin1(TrimsFormInstances()[std::size_t(which)].menuItem))();
        auto* window = dynamic_cast<InputTrimsForm*>(made);
        if (!window) {
            delete made;
            throw std::runtime_error("the item opens no trim window");
        }
        return adopt(window);
    }
    InputTrimsForm& trims() const { return static_cast<InputTrimsForm&>(*form); }

    // The register field of channel index j (0..23) of the open window.
    std::string reg(int j) const { return hexByte(firstRegister + j); }
    void deliver(const std::string& line) { fake.port()->deliver(QByteArray::fromStdString(line)); }
    void reply(int j, int left, int right) {
        deliver("[" + id + "03" + reg(j) + hexByte(left) + hexByte(right) + "\r");
    }
    std::string request(int j) const { return "[" + id + "03" + reg(j) + "<CR>"; }
    std::string write(int j, int left, int right) const {
        return "[" + id + "03" + reg(j) + hexByte(left) + hexByte(right) + "<CR>";
    }
    // Both passes of the walk, each reply carrying the channel's two codes.
    void walk(const std::function<int(int)>& left, const std::function<int(int)>& right) {
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j < kTrimChannels; ++j) reply(j, left(j), right(j));
        fake.wire.clear();
    }
    void walkAll(int left, int right) {
        walk([=](int) { return left; }, [=](int) { return right; });
    }

    Fader* fader(int strip) const { return form->fader(strip); }
    int position(int strip) const { return fader(strip)->position(); }
    std::string text(int strip) const { return form->stripText(strip).toStdString(); }
    static std::string trimText(int code) {
        return StripText(TrimToDb(code)).replace("\r\n", "\n").toStdString();
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
    std::string id;
    int firstRegister = 1;
};

// ---- opening ------------------------------------------------------------------------

TEST_F(TrimWindow, EachItemOpensItsInstanceAskingForItsFirstRegisterWithFadersAtTheBottom) {
    const struct {
        int which, console;
        const char* name;
        const char* caption;
        std::string firstRequest;
    } table[] = {
        {kFormA, 1, "Form7", "Input A Level Trims", "[010301<CR>"},
        {kFormB, 1, "Form12", "Input B Level Trims", "[010319<CR>"},
        {kFormA, 16, "Form7", "Input A Level Trims", "[100301<CR>"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.firstRequest);
        fake.wire.clear();
        openTrims(row.which, row.console);
        EXPECT_EQ(form->objectName().toStdString(), row.name);
        EXPECT_EQ(form->windowTitle().toStdString(), row.caption);
        EXPECT_EQ(fake.wire.entries(), Entries{row.firstRequest});
        ASSERT_EQ(form->stripCount(), 48);
        for (int k = 0; k < 48; ++k) {
            EXPECT_EQ(position(k), 255) << k;
            EXPECT_EQ(text(k), "") << k;
        }
    }
}

// ---- the two-pass read walk -----------------------------------------------------------

TEST_F(TrimWindow, TheWalkTakesLeftCodesInTheFirstPassAndRightCodesInTheSecond) {
    // Code 0 leaves a bar at the bottom, where it opened: no pause for it.
    auto left = [](int j) { return j % 4 == 0 ? 0 : 11 * j; };
    auto right = [](int j) { return j == 5 ? 0 : 255 - 7 * j; };
    for (int which : {kFormA, kFormB}) {
        SCOPED_TRACE(which);
        fake.wire.clear();
        openTrims(which);
        Entries expected{request(0)};
        for (int pass = 0; pass < 2; ++pass) {
            for (int j = 0; j < kTrimChannels; ++j) {
                ASSERT_EQ(fake.wire.entries(), expected) << "pass " << pass << " channel " << j + 1;
                EXPECT_TRUE(fake.hourglass());
                const int code = pass == 0 ? left(j) : right(j);
                reply(j, left(j), right(j));
                if (code != 0) expected.push_back(kPause);
                if (pass == 0 || j < 23) expected.push_back(request((j + 1) % kTrimChannels));
                const int strip = 24 * pass + j;
                EXPECT_EQ(position(strip), 255 - code) << strip;
                EXPECT_EQ(text(strip), trimText(code)) << strip;
                // A channel takes edits once its second side is in, not before.
                EXPECT_EQ(fader(j)->isEnabled(), pass == 1) << j;
                EXPECT_EQ(fader(j + 24)->isEnabled(), pass == 1) << j;
                if (pass == 1 && j < 23) {
                    EXPECT_FALSE(fader(j + 1)->isEnabled());
                }
            }
        }
        EXPECT_EQ(fake.wire.entries(), expected);
        EXPECT_EQ(fake.wire.frames().size(), 48u);
        EXPECT_FALSE(fake.hourglass());
        EXPECT_TRUE(form->walkFinished());
        // The left codes stayed where the first pass put them.
        for (int j = 0; j < kTrimChannels; ++j) EXPECT_EQ(position(j), 255 - left(j)) << j;
        close();
    }
}

// The same code again, in the window opened again: the bar stays, no pause,
// the text is written again.
TEST_F(TrimWindow, RepliesShowTheTrimInDbAndLeaveABarThatIsAlreadyThere) {
    const struct {
        int code;
        const char* text;
    } table[] = {{0, "-12.7\ndB"}, {2, "-12.5\ndB"}, {117, "-1\ndB"}, {126, "-0.1\ndB"},
                 {127, "0\ndB"},   {128, "0.1\ndB"},  {137, "1\ndB"},  {255, "12.8\ndB"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        openTrims(kFormA);
        for (int j = 0; j < 9; ++j) reply(j, 0, 0);
        fake.wire.clear();
        reply(9, row.code, 0);
        EXPECT_EQ(position(9), 255 - row.code);
        EXPECT_EQ(text(9), row.text);
        EXPECT_EQ(fake.wire.entries(), (row.code == 0 ? Entries{request(10)} : Entries{kPause, request(10)}));
        QTest::keyClicks(form->textBox(9), "typed");
        reopen();
        for (int j = 0; j < 9; ++j) reply(j, 0, 0);
        fake.wire.clear();
        reply(9, row.code, 0);
        EXPECT_EQ(fake.wire.entries(), Entries{request(10)});
        EXPECT_EQ(text(9), row.text);
    }
}

// Both passes ask for the same registers: a reply counts once, for the
// request out; another reply to the same register answers nothing.
TEST_F(TrimWindow, AReplyToARegisterAskedInBothPassesCountsOnce) {
    openTrims(kFormA);
    reply(0, 0x10, 0x20);
    reply(0, 0x30, 0x40);  // while channel 2's first request is out
    EXPECT_EQ(position(0), 255 - 0x10);
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(text(24), "");
    EXPECT_EQ(fake.wire.frames(), (Entries{request(0), request(1)}));
    for (int j = 1; j < kTrimChannels; ++j) reply(j, 0, 0);
    fake.wire.clear();
    reply(0, 0x50, 0x60);  // the second pass's request for channel 1
    reply(0, 0x70, 0x80);
    EXPECT_EQ(position(0), 255 - 0x10);
    EXPECT_EQ(position(24), 255 - 0x60);
    EXPECT_EQ(text(25), "");
    EXPECT_EQ(fake.wire.frames(), Entries{request(1)});
}

// What the console sends once the walk is over (its echo of a write, say)
// answers no request: it fills nothing and asks for nothing.
TEST_F(TrimWindow, ALineAfterTheWalkFillsNothingAndAsksForNothing) {
    openTrims(kFormA);
    walkAll(0x7F, 0x7F);
    reply(21, 0x9B, 0x11);
    EXPECT_EQ(position(21), 255 - 0x7F);
    EXPECT_EQ(position(45), 255 - 0x7F);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_FALSE(fake.hourglass());
}

// ---- what changes nothing ----------------------------------------------------------------

// While channel 10's first request is out, a line for another register, or
// one without a left code, changes nothing and sends nothing; the walk goes on
// with the reply to its request.
TEST_F(TrimWindow, LinesThatAnswerNoRequestOrCarryBadCodesChangeNothingAndSendNothing) {
    const struct {
        int which;
        const char* line;
    } table[] = {
        // Registers of the other input, or fields that are not exactly the register out.
        {kFormA, "[0103199B9B\r"}, {kFormB, "[0103019B9B\r"}, {kFormA, "[01030a9B9B\r"},
        {kFormB, "[0103189B9B\r"}, {kFormA, "[0103009B9B\r"}, {kFormB, "[0103319B9B\r"},
        {kFormA, "[01030\r"},      {kFormA, "[0103\r"},       {kFormA, "[01020A9B9B\r"},
        {kFormA, "[01030B9B9B\r"},
        // Channel 10, first pass: the left code is read.
        {kFormA, "[01030A9b9B\r"}, {kFormA, "[01030A9\r"},    {kFormA, "[01030A\r"},
        {kFormB, "[0103229 9B\r"}, {kFormB, "[010322-19B\r"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.line);
        openTrims(row.which);
        for (int j = 0; j < 9; ++j) reply(j, 0, 0);
        fake.wire.clear();
        deliver(row.line);
        EXPECT_TRUE(fake.wire.entries().empty());
        for (int k = 0; k < 48; ++k) {
            EXPECT_EQ(position(k), 255) << k;
            EXPECT_EQ(text(k), k < 9 ? trimText(0) : "") << k;
        }
        EXPECT_TRUE(fake.hourglass());
        reply(9, 0x9B, 0x64);
        EXPECT_EQ(position(9), 255 - 0x9B);
        EXPECT_EQ(fake.wire.entries(), (Entries{kPause, request(10)}));
        close();
    }
}

// A write carries both sides: before both are in, the side not yet read would
// go out as code 0, -12.7 dB.
TEST_F(TrimWindow, AChannelTakesNoEditUntilBothItsSidesHaveBeenRead) {
    openTrims(kFormA);
    for (int j = 0; j < kTrimChannels; ++j) reply(j, 0x7F, 0x7F);
    for (int j = 0; j < 5; ++j) reply(j, 0x7F, 0x60);
    fake.wire.clear();
    // Channel 6: left read, right not yet.
    drive::clickPart(fader(5), drive::kUpArrow);
    QTest::keyClick(fader(5), Qt::Key_Home);
    EXPECT_EQ(position(5), 255 - 0x7F);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_EQ(text(5), "0\ndB");

    // Channel 5 has both sides: a step on the right writes the left as read.
    drive::clickPart(fader(28), drive::kUpArrow);
    EXPECT_EQ(fake.wire.entries(), (Entries{kPause, write(4, 0x7F, 0x61), kPause}));

    // A side that comes back invalid leaves its channel closed to edits, the
    // side read before too, and stops the walk.
    fake.wire.clear();
    deliver("[0103067F\r");  // the second pass reads the right code, which is missing
    EXPECT_FALSE(fader(5)->isEnabled());
    EXPECT_FALSE(fader(29)->isEnabled());
    drive::clickPart(fader(5), drive::kUpArrow);
    EXPECT_TRUE(fake.wire.entries().empty());
}

// ---- writing ---------------------------------------------------------------------------

TEST_F(TrimWindow, AStepWritesTheChannelWithBothCodesShowingItsTextFirst) {
    const struct {
        int which, console, channel;  // channel index 0..23
        int left, right;              // codes read
        int strip;
        QStyle::SubControl arrow;
        std::string frame;
        const char* text;
    } table[] = {
        // Left bar from 99 to 100, right at 128.
        {kFormA, 1, 4, 0x9C, 0x7F, 4, drive::kDownArrow, "[0103059B7F<CR>", "2.8\ndB"},
        {kFormB, 1, 4, 0x9C, 0x7F, 4, drive::kDownArrow, "[01031D9B7F<CR>", "2.8\ndB"},
        {kFormA, 1, 0, 0x05, 0x0F, 24, drive::kUpArrow, "[0103010510<CR>", "-11.1\ndB"},
        {kFormA, 16, 1, 0x0F, 0x00, 1, drive::kUpArrow, "[1003021000<CR>", "-11.1\ndB"},
        {kFormA, 1, 2, 0xFF, 0x01, 26, drive::kDownArrow, "[010303FF00<CR>", "-12.7\ndB"},
        {kFormA, 1, 3, 0x01, 0x0F, 3, drive::kDownArrow, "[010304000F<CR>", "-12.7\ndB"},
        // The right bar of channel 24 writes register "30" with the left code of strip 23.
        {kFormB, 200, 23, 0x12, 0x7F, 47, drive::kUpArrow, "[C803301280<CR>", "0.1\ndB"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.frame);
        leveltest::WatchedPause pauses(fake);
        openTrims(row.which, row.console);
        walk([&](int j) { return j == row.channel ? row.left : 0x7F; },
             [&](int j) { return j == row.channel ? row.right : 0x7F; });
        std::string textAtFirstPause;
        pauses.count = 0;
        pauses.during = [&](int n) {
            if (n == 1) textAtFirstPause = text(row.strip);
        };
        drive::clickPart(fader(row.strip), row.arrow);
        EXPECT_EQ(fake.wire.entries(), (Entries{kPause, row.frame, kPause}));
        EXPECT_EQ(text(row.strip), row.text);
        EXPECT_EQ(textAtFirstPause, row.text);
        close();
    }
}

// The fader's new place and the text shown first are on the screen during
// the step's first pause.
TEST_F(TrimWindow, AStepPaintsTheFaderAndItsTextBeforeItsFirstPause) {
    openTrims(kFormA);
    walkAll(0x7F, 0x7F);
    PaintWatch paints;
    paints.watch(fader(4), [this] { return std::to_string(position(4)); });
    paints.watch(form->textBox(4)->viewport(), [this] { return text(4); });
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> atFirstPause;
    fake.pauses = 0;
    fake.duringPause = [&](int) {
        const int n = fake.pauses;
        if (n == 1) atFirstPause = {paints.last(fader(4)), paints.last(form->textBox(4)->viewport())};
    };
    drive::clickPart(fader(4), drive::kUpArrow);
    EXPECT_EQ(atFirstPause, (std::vector<std::string>{std::to_string(position(4)), text(4)}));
    EXPECT_EQ(position(4), 255 - 0x80);
}

TEST_F(TrimWindow, ADragWritesBothSidesAsTheyStandOncePerTickUntilARefusal) {
    openTrims(kFormA);
    walkAll(0x7F, 0x7F);
    drive::ThumbDrag drag(fader(28));
    drag.moveBy(-4);
    EXPECT_LT(position(28), 128);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(form->throttleArmed());
    EXPECT_EQ(text(28), trimText(255 - position(28)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->throttleArmed(); }));
    EXPECT_EQ(fake.wire.entries(), Entries{write(4, 0x7F, 255 - position(28))});

    // The refusal stops the next tick; nothing more goes out.
    drag.moveBy(-4);
    ASSERT_TRUE(form->throttleArmed());
    fake.wire.clear();
    deliver("NA");
    deliver("K");
    ASSERT_EQ(fake.boxes.size(), 1u);  // the link has ended
    EXPECT_FALSE(form->writeThrottleTimer().isActive());
    drag.moveBy(-4);
    drag.release();
    QTest::keyClick(fader(4), Qt::Key_Up);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_EQ(fake.boxes.size(), 1u);
}

// ---- layout --------------------------------------------------------------------------

TEST_F(TrimWindow, StripsStandInTwoRowsWithLeftAboveRightAndTheLoudEndAtTheTop) {
    openTrims(kFormB);
    expectTwoRowStrips(90);
    for (int k : {0, 47}) EXPECT_EQ(form->textBox(k)->font().pointSizeF(), 9.75);
    QStringList captions;
    QPoint leftAt, rightAt;
    for (QLabel* l : form->findChildren<QLabel*>()) {
        captions << l->text();
        if (l->text() == "Left") leftAt = placeOf(l);
        if (l->text() == "Right") rightAt = placeOf(l);
    }
    EXPECT_EQ(captions.count("Channel"), 2);
    EXPECT_EQ(captions.count("24"), 2);
    EXPECT_TRUE(nearTwips(leftAt, 120, 360));
    EXPECT_TRUE(nearTwips(rightAt, 120, 6960));

    walk([](int j) { return j == 0 ? 255 : 0; }, [](int) { return 0; });
    EXPECT_LT(fader(0)->partRect(QStyle::SC_ScrollBarSlider).top(), fader(0)->height() / 4);
    EXPECT_GT(fader(1)->partRect(QStyle::SC_ScrollBarSlider).bottom(), fader(1)->height() * 3 / 4);
}

}  // namespace
