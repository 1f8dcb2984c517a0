// EightSwitchSetupForm (Form4) with the serial double: layout, the read of
// the "0A" register, the editing rules with the ten clears and the write, the
// refusal.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "EightSwitchView.h"
#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "PaintWatch.h"
#include "QueuedInput.h"
#include "WindowFixture.h"
#include "link/ModuleVariables.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "switches/EightSwitchSetupForm.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using qk::EightSwitchSetupForm;
using Entries = std::vector<std::string>;

namespace {

class EightSwitchSetupFormTest : public WindowFixture<EightSwitchSetupForm> {
protected:
    void open(int consoleId = 5) {
        qk::Module1::setConsole(consoleId);
        WindowFixture::open();
    }
    // Opened, with the register "0A" read back as `payload`.
    void openWith(const char* payload, int consoleId = 5) {
        open(consoleId);
        fake.port()->deliver(QByteArray("[") + qk::HexByte(consoleId).toLatin1() + "0A" + payload + "\r");
        ASSERT_TRUE(form->editable()) << payload;
        fake.wire.clear();
        fake.boxes.clear();
    }

    std::string types() const { return view::types(*form); }
    std::string grouping() const { return view::grouping(*form); }
    std::string frames() const { return view::frames(*form); }

    static void press(QCheckBox* box, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(box, button, {}, QPoint(6, box->height() / 2));
    }
    static void release(QCheckBox* box, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(box, button, {}, QPoint(6, box->height() / 2));
    }
    static void click(QCheckBox* box, Qt::MouseButton button = Qt::LeftButton) {
        press(box, button);
        release(box, button);
    }

    // The ten clears of a press, each after its pause, and the pause after them.
    static Entries clears(const std::string& id) {
        Entries out;
        for (const char* bus : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A"}) {
            out.push_back("pause 35");
            out.push_back("[" + id + "06" + bus + "00<CR>");
        }
        out.push_back("pause 35");
        return out;
    }
    static Entries pressAndWrite(const std::string& id, const std::string& write) {
        Entries out = clears(id);
        out.push_back(write);
        return out;
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

// ---- window, load and unload ------------------------------------------------------

TEST_F(EightSwitchSetupFormTest, LaidOutFromTheDesign) {
    open();
    EXPECT_EQ(form->objectName(), "Form4");
    EXPECT_EQ(form->windowTitle(), "Eight Position Switch Setup");
    EXPECT_EQ(form->size(), widgets::twipsSize(15345, 7515));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    const char* grouping[] = {"All Eight Switches are Interlocked Together",
                              "Switches 1 to 4 are Interlocked Together",
                              "Switches 1 to 4 are Push On/Push Off or Momentary",
                              "Switches 5 to 8 are Interlocked Together",
                              "Switches 5 to 8 are Push On/Push Off or Momentary"};
    for (int j = 0; j < 5; ++j) EXPECT_EQ(form->groupingBox(j)->text(), grouping[j]);
    EXPECT_EQ(form->typeBox(0)->text(), "Switch 1 is Push on Push Off");
    EXPECT_EQ(form->typeBox(15)->text(), "Switch 8 is Momentary");
    for (int sw = 0; sw < 8; ++sw) {
        EXPECT_EQ(form->typeBox(2 * sw)->parentWidget(), form->switchFrame(sw / 4));
        EXPECT_EQ(form->typeBox(2 * sw + 1)->parentWidget(), form->switchFrame(sw / 4));
        EXPECT_EQ(form->typeBox(2 * sw + 1)->text(), QStringLiteral("Switch %1 is Momentary").arg(sw + 1));
    }
    EXPECT_EQ(form->groupingBox(3)->geometry(), widgets::twipsRect(4440, 3600, 4575, 375));
    EXPECT_EQ(form->switchFrame(1)->geometry(), widgets::twipsRect(4680, 4320, 6735, 1695));
    // Inside a frame, counted from the inside of its border.
    const int border = form->switchFrame(1)->frameWidth();
    EXPECT_EQ(form->typeBox(15)->geometry(),
              widgets::twipsRect(3960, 1200, 2655, 255).translated(border, border));
    EXPECT_EQ(form->typeBox(14)->geometry(),
              widgets::twipsRect(240, 1200, 3735, 255).translated(border, border));
    EXPECT_EQ(form->typeBox(14)->font().bold(), true);
    EXPECT_EQ(form->typeBox(14)->font().pointSizeF(), 9.75);
}

TEST_F(EightSwitchSetupFormTest, LoadShowsEverySwitchPushOnPushOffAndReadsTheRegister) {
    const struct {
        int id;
        const char* request;
    } cases[] = {{5, "[050A<CR>"}, {18, "[120A<CR>"}, {16, "[100A<CR>"}, {255, "[FF0A<CR>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        fake.wire.clear();
        open(c.id);
        EXPECT_EQ(fake.wire.entries(), Entries{c.request});
        EXPECT_EQ(form->pos(), QPoint(0, 0));
        EXPECT_EQ(types(), "PPPPPPPP");
        EXPECT_EQ(grouping(), "00000");
        EXPECT_EQ(frames(), "00");
    }
}

// ---- read-back -----------------------------------------------------------------

TEST_F(EightSwitchSetupFormTest, TheReplySetsItsValidDigitsAndOnlyAWholeValidRegisterUnlocksTheBoxes) {
    const struct {
        const char* reply;
        const char* types;
        const char* grouping;
        const char* frames;
        bool editable;
    } cases[] = {
        {"[050A8103\r", "MPPPPPPM", "00110", "10", true},
        {"[050AFF07\r", "MMMMMMMM", "00101", "11", true},
        {"[050A0000\r", "PPPPPPPP", "10000", "00", true},
        // Another console's ID, noise before the "[", the digit at p+7 unread.
        {"x[070A5AF5\r", "PMPMMPMP", "01001", "01", true},
        {"[050AC301\r", "MMPPPPMM", "01010", "00", true},
        // Lower-case or other mask digits change no type box.
        {"[050Aab07\r", "PPPPPPPP", "00101", "11", false},
        {"[050A8G07\r", "PPPPPPPM", "00101", "11", false},
        // Mode digits never written change no grouping box.
        {"[050A8102\r", "MPPPPPPM", "00000", "00", false},
        {"[050A8104\r", "MPPPPPPM", "00000", "00", false},
        {"[050A8106\r", "MPPPPPPM", "00000", "00", false},
        {"[050A8109\r", "MPPPPPPM", "00000", "00", false},
        {"[050A810 \r", "MPPPPPPM", "00000", "00", false},
        {"[050A81\r", "MPPPPPPM", "00000", "00", false},  // ends before the mode
        // Lines that are no reply of this register change nothing.
        {"[050B8103\r", "PPPPPPPP", "00000", "00", false},
        {"[050a8103\r", "PPPPPPPP", "00000", "00", false},
        {"050A8103\r", "PPPPPPPP", "00000", "00", false},           // no "["
        {"[050A\r[050A8103\r", "PPPPPPPP", "00000", "00", false},  // the second line is dropped
        // The line ends at the first carriage return, before this "[".
        {"Z\r[050A8103", "PPPPPPPP", "00000", "00", false},
        {"Z\r[050A8103\r", "PPPPPPPP", "00000", "00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        open();
        fake.wire.clear();
        fake.port()->deliver(c.reply);
        EXPECT_EQ(types(), c.types);
        EXPECT_EQ(grouping(), c.grouping);
        EXPECT_EQ(frames(), c.frames);
        EXPECT_FALSE(fake.hourglass());
        EXPECT_EQ(form->editable(), c.editable);
        EXPECT_EQ(form->groupingBox(1)->isEnabled(), c.editable);
        EXPECT_EQ(form->typeBox(0)->isEnabled(), c.editable);
        EXPECT_TRUE(fake.wire.entries().empty());
        if (!c.editable) {
            // A press writes nothing over the console's register.
            form->switchFrame(0)->show();
            click(form->groupingBox(1));
            click(form->typeBox(1));
            EXPECT_TRUE(fake.wire.entries().empty());
            EXPECT_EQ(grouping(), c.grouping);
        }
    }
    // The reply to the window opened again clears as well as ticks, and hides
    // a frame it no longer shows.
    open();
    fake.port()->deliver("[050AFF07\r");
    reopen();
    fake.port()->deliver("[050A1005\r");
    EXPECT_EQ(types(), "PPPPMPPP");
    EXPECT_EQ(grouping(), "01001");
    EXPECT_EQ(frames(), "01");
    // Only the first line of one receive event counts.
    reopen();
    fake.port()->deliver("[050A8103\r[050AFF07\r");
    EXPECT_EQ(types(), "MPPPPPPM");
    EXPECT_EQ(grouping(), "00110");
    // A reply that is not a whole register leaves the request out: the whole
    // one after it is taken.
    open();
    fake.port()->deliver("[050A8G07\r");
    ASSERT_FALSE(form->editable());
    fake.port()->deliver("[050A8103\r");
    EXPECT_EQ(types(), "MPPPPPPM");
    EXPECT_EQ(grouping(), "00110");
    EXPECT_TRUE(form->editable());
}

TEST_F(EightSwitchSetupFormTest, TheFirstPieceOfTheReplyRestoresThePointer) {
    open();
    fake.port()->deliver("[050A8");
    EXPECT_FALSE(fake.hourglass());
    EXPECT_EQ(types(), "PPPPPPPP");
    EXPECT_FALSE(form->editable());
    fake.port()->deliver("103\r");
    EXPECT_EQ(types(), "MPPPPPPM");
    EXPECT_EQ(frames(), "10");
    EXPECT_TRUE(form->editable());
}

// ---- editing -----------------------------------------------------------------

TEST_F(EightSwitchSetupFormTest, MomentaryBoxOfSwitchThreeClearsEveryBusThenWritesTheRegister) {
    openWith("0003");
    ASSERT_EQ(frames(), "10");
    press(form->typeBox(5));
    EXPECT_FALSE(form->typeBox(4)->isChecked());
    EXPECT_EQ(fake.wire.entries(), clears("05"));
    release(form->typeBox(5));
    EXPECT_TRUE(form->typeBox(5)->isChecked());
    EXPECT_EQ(types(), "PPMPPPPP");
    EXPECT_EQ(fake.wire.entries(), pressAndWrite("05", "[050A0403<CR>"));
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(EightSwitchSetupFormTest, ATypeBoxEndsCheckedAndItsPartnerClear) {
    const struct {
        int id;
        const char* register_;
        int box;
        Qt::MouseButton button;
        const char* types;
        std::string write;
    } cases[] = {
        // Already push on/push off: nothing changes, the clears and the write go out.
        {5, "0007", 0, Qt::LeftButton, "PPPPPPPP", "[050A0007<CR>"},
        {5, "0F07", 0, Qt::RightButton, "PMMMPPPP", "[050A0E07<CR>"},
        {15, "8007", 15, Qt::MiddleButton, "PPPPPPPM", "[0F0A8007<CR>"},
        {16, "0007", 13, Qt::RightButton, "PPPPPPMP", "[100A4007<CR>"},
        {200, "FF07", 8, Qt::LeftButton, "MMMMPMMM", "[C80AEF07<CR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        openWith(c.register_, c.id);
        click(form->typeBox(c.box), c.button);
        EXPECT_EQ(types(), c.types);
        EXPECT_EQ(fake.wire.entries(), pressAndWrite(qk::HexByte(c.id).toStdString(), c.write));
    }
}

TEST_F(EightSwitchSetupFormTest, GroupingPresses) {
    const struct {
        const char* register_;
        int box;
        Qt::MouseButton button;
        const char* framesAtPress;
        const char* grouping;
        const char* frames;
        const char* verify;  // the message, "" for none
        std::string write;
    } cases[] = {
        // The mask still carries the switches of hidden frames.
        {"8107", 0, Qt::LeftButton, "00", "10000", "00", "", "[050A8100<CR>"},
        {"0000", 2, Qt::LeftButton, "10", "00110", "10", "Verify Selection of Switches 5 to 8", "[050A0003<CR>"},
        {"0000", 1, Qt::LeftButton, "00", "01010", "00", "Verify Selection of Switches 5 to 8", "[050A0001<CR>"},
        {"0000", 3, Qt::LeftButton, "00", "01010", "00", "Verify Selection of Switches 1 to 4", "[050A0001<CR>"},
        {"0000", 4, Qt::RightButton, "01", "01001", "01", "Verify Selection of Switches 1 to 4", "[050A0005<CR>"},
        {"0003", 4, Qt::LeftButton, "11", "00101", "11", "", "[050A0007<CR>"},
        {"0007", 1, Qt::LeftButton, "01", "01001", "01", "", "[050A0005<CR>"},
        {"0007", 3, Qt::MiddleButton, "10", "00110", "10", "", "[050A0003<CR>"},
        {"0001", 2, Qt::RightButton, "10", "00110", "10", "", "[050A0003<CR>"},
        // An already ticked box stays ticked.
        {"0001", 3, Qt::LeftButton, "00", "01010", "00", "", "[050A0001<CR>"},
        {"4000", 0, Qt::RightButton, "00", "10000", "00", "", "[050A4000<CR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.register_) + " chk8Sw(" + std::to_string(c.box) + ")");
        openWith(c.register_);
        std::string groupingAtBox;
        size_t framesSentAtBox = 0;
        fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
            groupingAtBox = grouping();
            framesSentAtBox = fake.wire.frames().size();
        };
        press(form->groupingBox(c.box), c.button);
        EXPECT_EQ(frames(), c.framesAtPress);
        EXPECT_EQ(fake.wire.entries(), clears("05"));
        release(form->groupingBox(c.box), c.button);
        EXPECT_EQ(grouping(), c.grouping);
        EXPECT_EQ(frames(), c.frames);
        EXPECT_EQ(fake.wire.entries(), pressAndWrite("05", c.write));
        if (*c.verify) {
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].text, c.verify);
            EXPECT_EQ(fake.boxes[0].title, "Verify Selection");
            EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
            // The box shows over the release's ticks, before the write.
            EXPECT_EQ(groupingAtBox, c.grouping);
            EXPECT_EQ(framesSentAtBox, 10u);
        } else {
            EXPECT_TRUE(fake.boxes.empty());
        }
        fake.whileBoxOpen = nullptr;
    }
}

TEST_F(EightSwitchSetupFormTest, ConsoleEighteenAllInterlockedWithSwitchThreeMomentary) {
    openWith("0403", 18);
    click(form->groupingBox(0));
    EXPECT_EQ(fake.wire.frames().front(), "[12060100<CR>");
    EXPECT_EQ(fake.wire.entries(), pressAndWrite("12", "[120A0400<CR>"));
}

TEST_F(EightSwitchSetupFormTest, EachPressOfATwoButtonClickIsFollowedByAWriteOfWhatTheBoxShows) {
    openWith("0003");
    QCheckBox* momentary3 = form->typeBox(5);
    press(momentary3, Qt::LeftButton);
    press(momentary3, Qt::RightButton);
    release(momentary3, Qt::RightButton);
    release(momentary3, Qt::LeftButton);
    EXPECT_EQ(types(), "PPMPPPPP");
    Entries expected = pressAndWrite("05", "[050A0403<CR>");
    Entries second = clears("05");
    expected.insert(expected.begin() + expected.size() - 1, second.begin(), second.end());
    expected.push_back("[050A0403<CR>");
    EXPECT_EQ(fake.wire.entries(), expected);

    // A double click is two presses.
    fake.wire.clear();
    QCheckBox* push3 = form->typeBox(4);
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, push3->mapTo(form.get(), QPoint(6, 5)));
    EXPECT_EQ(types(), "PPPPPPPP");
    EXPECT_EQ(fake.wire.frames().size(), 22u);
    EXPECT_EQ(fake.wire.frames().back(), "[050A0003<CR>");
}

// What a press changes is on the screen all through its clears.
TEST_F(EightSwitchSetupFormTest, APressPaintsItsChangesBeforeItsFirstPause) {
    openWith("0000");
    PaintWatch paints;
    paints.watchTick(form->groupingBox(0));
    paints.watch(form->switchFrame(0), [] { return std::string("shown"); });
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> atFirstPause;
    fake.pauses = 0;
    fake.duringPause = [&](int) {
        const int n = fake.pauses;
        if (n == 1) atFirstPause = {paints.last(form->groupingBox(0)), paints.last(form->switchFrame(0))};
    };
    press(form->groupingBox(2));
    EXPECT_EQ(atFirstPause, (std::vector<std::string>{"unticked", "shown"}));
    release(form->groupingBox(2));
}

// The user lets go of the box during the clears and clicks elsewhere: the
// release ends the press after its clears, the other click does nothing.
TEST_F(EightSwitchSetupFormTest, InputDuringTheClearsIsDroppedButThePressStillGetsItsRelease) {
    openWith("0000");
    QCheckBox* pressed = form->groupingBox(2);
    const QPoint at(6, pressed->height() / 2);
    fake.pauses = 0;
    fake.duringPause = [&](int) {
        const int n = fake.pauses;
        if (n == 3) queued::release(pressed, Qt::LeftButton, at);
        if (n == 5) queued::click(form->groupingBox(4), Qt::LeftButton, at);
        if (n == 7) queued::click(form->typeBox(1), Qt::LeftButton, at);
    };
    press(pressed);
    ASSERT_TRUE(queued::allHandled());
    // A release handled inside the press would find the press not yet taken,
    // and write nothing.
    EXPECT_EQ(fake.wire.entries(), pressAndWrite("05", "[050A0003<CR>"));
    EXPECT_EQ(grouping(), "00110");
    EXPECT_EQ(frames(), "10");
    EXPECT_EQ(types(), "PPPPPPPP");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Verify Selection of Switches 5 to 8");
}

TEST_F(EightSwitchSetupFormTest, ARefusalWhileVerifySelectionIsOpenLeavesTheWriteUnsent) {
    // The refusal comes whole, or split between the buffer and the port.
    for (const std::vector<QByteArray>& pieces :
         {std::vector<QByteArray>{"[05NAK\r"}, std::vector<QByteArray>{"[05N", "AK"}}) {
        SCOPED_TRACE(pieces.size());
        openWith("0000");
        if (pieces.size() > 1) fake.port()->deliver(pieces.front());
        fake.whileBoxOpen = [&](const fakes::RecordedBox& box) {
            if (box.title == "Verify Selection") fake.port()->deliver(pieces.back());
        };
        click(form->groupingBox(2));
        // Nothing is handled inside the release: the box alone has shown.
        EXPECT_EQ(fake.boxes.size(), 1u);
        EXPECT_TRUE(form->formVisible());
        // Then the refusal runs as usual, and the register was never written.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.boxes.size() == 2; }));
        EXPECT_EQ(fake.boxes[1].text, "Incorrect Communication With Console");
        EXPECT_EQ(fake.wire.entries(), clears("05"));
        EXPECT_FALSE(form->formVisible());
        EXPECT_FALSE(form->link().portOpen());
        fake.whileBoxOpen = nullptr;
    }
}

}  // namespace

// ---- what comes in during a press ------------------------------------------------

// A refusal or a lost port ends the press's clears where they are: no clear
// and no pause more, and the release neither asks nor writes anything.
TEST_F(EightSwitchSetupFormTest, ARefusalOrALostPortDuringTheClearsEndsThemAndLeavesTheReleaseUnwritten) {
    // What comes at a pause of the clears, by the pause's index: text, or the
    // device going when there is none.
    using Deliveries = std::vector<std::pair<int, QByteArray>>;
    const struct {
        const char* name;
        Deliveries deliveries;
        int endsAt;  // the pause the press ends in
        const char* box;
    } cases[] = {
        {"a refusal", {{4, "[05NAK\r"}}, 4, "Incorrect Communication With Console"},
        {"a refusal in two pieces", {{2, "[05N"}, {7, "AK"}}, 7, "Incorrect Communication With Console"},
        {"a lost port", {{5, {}}}, 5, "PC Comm Port Not Available"},
    };
    // The pressed box, and the register it is pressed on. The release of
    // chk8Sw(2) on "0000" would ask "Verify Selection" of switches 5 to 8.
    const struct {
        const char* name;
        bool grouping;
        int box;
        const char* register_;
    } presses[] = {
        {"Check1(5)", false, 5, "0003"},
        {"chk8Sw(4)", true, 4, "0003"},
        {"chk8Sw(2)", true, 2, "0000"},
    };
    for (const auto& p : presses) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.name);
            openWith(p.register_);
            fake.duringPause = [&](int index) {
                for (const auto& [at, text] : c.deliveries) {
                    if (at != index) continue;
                    if (text.isEmpty())
                        fake.port()->loseDevice();
                    else
                        fake.port()->deliver(text);
                }
            };
            QCheckBox* box = p.grouping ? form->groupingBox(p.box) : form->typeBox(p.box);
            press(box);
            release(box);
            const Entries all = clears("05");
            const Entries sent(all.begin(), all.begin() + 2 * c.endsAt + 1);
            // The press has sent no clear after it, and the release has
            // asked nothing and written nothing; the refusal or the loss has
            // waited for them and is the one box.
            EXPECT_EQ(fake.wire.entries(), sent);
            EXPECT_TRUE(fake.boxes.empty());
            EXPECT_TRUE(form->formVisible());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].text, c.box);
            EXPECT_FALSE(form->formVisible());
            EXPECT_FALSE(form->link().portOpen());
            EXPECT_EQ(fake.wire.entries(), sent);
            fake.duringPause = nullptr;
        }
    }
}

// A reply handled between the press and its release: the pressed box's rule
// holds over it, and the write is what the boxes then show. No clears are sent
// again. Only the window opened again, which takes edits on what it read
// before, has its read out while a box can be pressed.
TEST_F(EightSwitchSetupFormTest, AReadBackBetweenPressAndReleaseGivesWayToThePressedBox) {
    const struct {
        const char* register_;
        bool grouping;
        int box;
        const char* reply;
        const char* types;
        const char* groupingAfter;
        const char* frames;
        const char* verify;  // "" for none
        std::string write;
    } cases[] = {
        {"0007", false, 1, "[050A0007\r", "MPPPPPPP", "00101", "11", "", "[050A0107<CR>"},
        {"0107", false, 0, "[050A0107\r", "PPPPPPPP", "00101", "11", "", "[050A0007<CR>"},
        {"8003", false, 14, "[050AFF03\r", "MMMMMMMP", "00110", "10", "", "[050A7F03<CR>"},
        {"0003", true, 1, "[050A0003\r", "PPPPPPPP", "01010", "00", "", "[050A0001<CR>"},
        {"0007", true, 0, "[050A0007\r", "PPPPPPPP", "10000", "00", "", "[050A0000<CR>"},
        {"0003", true, 4, "[050A0003\r", "PPPPPPPP", "00101", "11", "", "[050A0007<CR>"},
        {"0005", true, 3, "[050A0007\r", "PPPPPPPP", "00110", "10", "", "[050A0003<CR>"},
        {"0000", true, 2, "[050A0000\r", "PPPPPPPP", "00110", "10", "Verify Selection of Switches 5 to 8",
         "[050A0003<CR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + (c.grouping ? " chk8Sw(" : " Check1(") + std::to_string(c.box) + ")");
        openWith(c.register_);
        reopen();
        fake.wire.clear();
        fake.duringPause = [&](int index) {
            if (index == 3) fake.port()->deliver(c.reply);
        };
        QCheckBox* box = c.grouping ? form->groupingBox(c.box) : form->typeBox(c.box);
        press(box);
        fake.duringPause = nullptr;
        // The reply is handled before the release.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.port()->peek().isEmpty(); }));
        release(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(types(), c.types);
        EXPECT_EQ(grouping(), c.groupingAfter);
        EXPECT_EQ(frames(), c.frames);
        EXPECT_EQ(fake.wire.entries(), pressAndWrite("05", c.write));
        ASSERT_EQ(fake.boxes.size(), *c.verify ? 1u : 0u);
        if (*c.verify) {
            EXPECT_EQ(fake.boxes[0].text, c.verify);
        }
    }
}
