// ConsoleSelectionForm (Form1) with the serial double: the identify exchange,
// its pause rule, the answer, the announcement, the no-answer message and the
// refusal.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "ListKeyboard.h"
#include "ListTextField.h"
#include "WindowFixture.h"
#include "link/ConsoleSelectionForm.h"
#include "link/ModuleVariables.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using qk::ConsoleSelectionForm;
using Entries = std::vector<std::string>;

namespace {

const char* const kNotFound =
    "Console not found. Choose another console or press \"Selector\" buttons \"7\" and \"8\" on console "
    "together for 5 seconds.";

class ConsoleSelectionFormTest : public WindowFixture<ConsoleSelectionForm> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open();
    }
    // Picks console `id` from the list and presses "Select".
    void select(int id) {
        drive::clickEntry(form->list(), id - 1);
        drive::click(form->selectButton());
    }
    bool selectEnabled() const { return form->selectButton()->isEnabled(); }
    void deliver(const char* text) { fake.port()->deliver(text); }
    bool waitForBox() {
        return QTest::qWaitFor([&] { return !fake.boxes.empty(); }, 3000);
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

TEST_F(ConsoleSelectionFormTest, LoadFillsTheListOpensThePortAndSendsNothing) {
    EXPECT_EQ(form->windowTitle(), "Console Selection");
    EXPECT_EQ(form->list()->count(), 255);
    EXPECT_EQ(form->list()->itemText(0), "Console 1");
    EXPECT_EQ(form->list()->itemText(254), "Console 255");
    EXPECT_EQ(form->list()->currentText(), "Select Console");
    EXPECT_EQ(form->selectButton()->text(), "Select");
    EXPECT_TRUE(selectEnabled());
    EXPECT_EQ(qk::Module1::ConsoleId, 0);
    EXPECT_TRUE(form->link().portOpen());
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(fake.pointerHistory.empty());
    EXPECT_TRUE(main.events.isEmpty());
}

TEST_F(ConsoleSelectionFormTest, TheListsTextFieldShowsNoButton) { EXPECT_TRUE(isBareTextField(form->list())); }

// Tab goes from the text field to the list and on to "Select"; Shift+Tab
// goes the same round backwards.
TEST_F(ConsoleSelectionFormTest, ShiftTabGoesRoundTheWindowAsTabDoesBackwards) {
    QWidget* select = form->selectButton();
    QWidget* list = form->list()->list();
    EXPECT_EQ(focusRound(select, Qt::Key_Tab), (std::vector<QWidget*>{form->list(), list, select}));
    EXPECT_EQ(focusRound(select, Qt::Key_Backtab), (std::vector<QWidget*>{list, form->list(), select}));
}

// The list that Tab reaches is framed as the other controls are, over a chosen
// entry too (the style's own mark hides in its highlight), while it holds the
// focus and no longer.
TEST_F(ConsoleSelectionFormTest, TheListHoldingTheFocusIsFramed) {
    drive::clickEntry(form->list(), 2);
    QWidget* list = form->list()->list();
    QWidget* select = form->selectButton();
    select->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return select->hasFocus(); }));
    EXPECT_FALSE(framedInHighlight(form->list()));
    QTest::keyClick(select, Qt::Key_Tab);
    QTest::keyClick(form->list(), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(framedInHighlight(form->list()));
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_TRUE(select->hasFocus());
    EXPECT_FALSE(framedInHighlight(form->list()));
}

TEST_F(ConsoleSelectionFormTest, SelectWithNoEntryChosenDoesNothing) {
    drive::click(form->selectButton());
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(selectEnabled());
    EXPECT_FALSE(form->identifyPending());
}

TEST_F(ConsoleSelectionFormTest, ClickingAnEntryChangesConsoleIdButNotItsHexUntilSelect) {
    qk::Module1::ConsoleIdHex = QStringLiteral("3");
    drive::clickEntry(form->list(), 199);
    EXPECT_EQ(qk::Module1::ConsoleId, 200);
    EXPECT_EQ(qk::Module1::ConsoleIdHex, "3");
    EXPECT_TRUE(fake.wire.entries().empty());
    drive::click(form->selectButton());
    EXPECT_EQ(qk::Module1::ConsoleIdHex, "C8");
}

TEST_F(ConsoleSelectionFormTest, IdentifyIsPrecededByAPauseOnlyBelowSixteen) {
    const struct {
        int id;
        Entries wire;
    } cases[] = {
        {1, {"pause 35", "[0101<CR>"}},
        {9, {"pause 35", "[0901<CR>"}},
        {15, {"pause 35", "[0F01<CR>"}},
        {16, {"[1001<CR>"}},
        {200, {"[C801<CR>"}},
        {255, {"[FF01<CR>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        fake.wire.clear();
        form->selectButton()->setEnabled(true);
        select(c.id);
        EXPECT_EQ(fake.wire.entries(), c.wire);
        EXPECT_FALSE(selectEnabled());
        EXPECT_TRUE(form->identifyPending());
    }
}

TEST_F(ConsoleSelectionFormTest, TheAnswerSetsTheTitleHidesTheWindowAndEnablesTheConsoleMenus) {
    // A link lost earlier left the two items disabled.
    main.menus["mnuEightPosSw"] = false;
    main.menus["mnuOutputLevel"] = false;
    select(12);
    deliver("[0C011234\r");
    EXPECT_EQ(main.caption,
              "Quorvanta-K Control Software     Console Number 12     Console Software Version  1.23     "
              "Bootloader Version   4");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->identifyPending());
    EXPECT_TRUE(form->link().portOpen());
    EXPECT_FALSE(selectEnabled());
    for (const char* item : {"mnuUtilBusBusses", "mnuEightPosSws", "mnuPreFaderLevel", "mnuOutputLevels",
                             "mnuChannelSets", "mnucommunicate", "mnuEightPosSw", "mnuOutputLevel"})
        EXPECT_TRUE(main.enabled(item)) << item;
    EXPECT_EQ(fake.wire.frames(), Entries{"[0C01<CR>"});
}

TEST_F(ConsoleSelectionFormTest, TheConsoleThatAnswersIsAdopted) {
    select(5);
    deliver("junk[07011032\r[0901\r");
    EXPECT_EQ(qk::Module1::ConsoleId, 7);
    EXPECT_EQ(qk::Module1::ConsoleIdHex, "7");
    EXPECT_TRUE(main.caption.contains("Console Number 7     Console Software Version  1.03     Bootloader Version   2"));
}

TEST_F(ConsoleSelectionFormTest, VersionCharactersStopAtTheFirstCarriageReturn) {
    const struct {
        const char* reply;
        const char* tail;
    } cases[] = {
        {"[0501\r", "Console Software Version  .     Bootloader Version   "},
        {"[05011\r23", "Console Software Version  1.     Bootloader Version   "},
        {"[0501A\tBC\r", "Console Software Version  A.B     Bootloader Version   C"},
        // Neither DEL nor the C1 controls U+0080..U+009F reach the title.
        {"[05011\x7f" "2\x85\r", "Console Software Version  1.2     Bootloader Version   "},
        {"[0501\x9f" "03\xa0\r", "Console Software Version  .03     Bootloader Version   \xa0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        form->selectButton()->setEnabled(true);
        select(5);
        deliver(c.reply);
        EXPECT_TRUE(main.caption.endsWith(QString::fromLatin1(c.tail))) << main.caption.toStdString();
    }
}

TEST_F(ConsoleSelectionFormTest, ALineWithoutAWellFormedConsoleIdIsDropped) {
    const char* const noise[] = {"[0c011234\r", "[00011234\r", "[G1011234\r", "[5\r", "hello\r", "\r"};
    // Pending: the line is no answer, and the wait goes on.
    select(5);
    for (const char* line : noise) deliver(line);
    EXPECT_TRUE(form->identifyPending());
    EXPECT_EQ(qk::Module1::ConsoleId, 5);
    EXPECT_TRUE(main.events.isEmpty());
    // Idle: the line is no announcement.
    ASSERT_TRUE(waitForBox());
    fake.wire.clear();
    for (const char* line : noise) deliver(line);
    EXPECT_TRUE(selectEnabled());
    EXPECT_TRUE(fake.wire.entries().empty());
}

TEST_F(ConsoleSelectionFormTest, AnAnswerWithAnotherCodeLeavesTheTimerToReportNoConsole) {
    select(5);
    deliver("[050B02\r");
    EXPECT_TRUE(form->identifyPending());
    EXPECT_FALSE(selectEnabled());
    ASSERT_TRUE(waitForBox());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, kNotFound);
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::Information);
    EXPECT_EQ(fake.boxes[0].title, "");
    EXPECT_TRUE(selectEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(qk::Module1::ConsoleId, 5);
}

TEST_F(ConsoleSelectionFormTest, AfterTheTimeoutALateAnswerIsAnAnnouncementIdentifiedAfterAPause) {
    select(5);
    ASSERT_TRUE(waitForBox());
    fake.wire.clear();
    deliver("[07011032\r");
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0701<CR>"}));
    EXPECT_FALSE(selectEnabled());
    EXPECT_TRUE(form->identifyPending());
    EXPECT_EQ(qk::Module1::ConsoleIdHex, "7");
    // The console's answer completes the selection.
    deliver("[07011032\r");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main.caption.contains("Console Number 7 "));
    EXPECT_EQ(fake.wire.frames(), Entries{"[0701<CR>"});
    // An announcement from console 200 is identified after the pause too.
    form->selectButton()->setEnabled(true);
    fake.wire.clear();
    deliver("[C8011032\r");
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[C801<CR>"}));
}

TEST_F(ConsoleSelectionFormTest, AnAnnouncementLeftUnansweredGivesSelectBack) {
    deliver("[09011032\r");
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0901<CR>"}));
    EXPECT_FALSE(selectEnabled());
    ASSERT_TRUE(waitForBox());
    EXPECT_EQ(fake.boxes[0].text, kNotFound);
    EXPECT_TRUE(selectEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->identifyPending());
}

// A console slow to answer: its answer to the identify comes after the wait
// ran out, while "Console not found" is open or once it was closed. It
// selects the console it answers for, after that one box, and nothing more
// is sent: no identify again, no wait again, no box again.
TEST_F(ConsoleSelectionFormTest, AnAnswerThatComesAfterTheWaitRanOutSelectsTheConsole) {
    const struct {
        const char* name;
        const char* start;  // an announcement, or nothing for "Select" on console 5
        const char* answer;
        bool whileBoxOpen;
        int console;
    } cases[] = {
        {"\"Select\", answered while the box is open", nullptr, "[05011032\r", true, 5},
        {"\"Select\", answered after the box", nullptr, "[05011032\r", false, 5},
        {"an announcement, answered while the box is open", "[09017777\r", "[09011032\r", true, 9},
        {"an announcement, answered after the box", "[09017777\r", "[09011032\r", false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        fake.boxes.clear();
        main.caption.clear();
        if (c.start)
            deliver(c.start);
        else
            select(5);
        fake.wire.clear();
        if (c.whileBoxOpen) fake.whileBoxOpen = [&](const fakes::RecordedBox&) { deliver(c.answer); };
        ASSERT_TRUE(waitForBox());
        fake.whileBoxOpen = nullptr;
        if (!c.whileBoxOpen) deliver(c.answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 3000));
        EXPECT_EQ(qk::Module1::ConsoleId, c.console);
        EXPECT_TRUE(main.caption.endsWith(QStringLiteral("Console Number %1     Console Software Version  1.03     "
                                                         "Bootloader Version   2").arg(c.console)))
            << main.caption.toStdString();
        EXPECT_FALSE(selectEnabled());
        EXPECT_FALSE(form->identifyPending());
        EXPECT_TRUE(fake.wire.entries().empty());
        EXPECT_EQ(fake.boxes.size(), 1u);
    }
}

// "NAK", or the loss of the port, that waits as the wait runs out is the one
// message the user gets: no "Console not found" before it.
TEST_F(ConsoleSelectionFormTest, ARefusalOrALossWaitingAsTheWaitRunsOutIsTheOneMessage) {
    const struct {
        const char* name;
        bool lost;
        const char* box;
    } cases[] = {
        {"a refusal", false, "Incorrect Communication With Console"},
        {"a lost port", true, "PC Comm Port Not Available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        fake.boxes.clear();
        select(5);
        {
            // The wait runs out while another handler holds the thread: its
            // tick waits for it, and the refusal or the loss comes behind.
            platform::ModalGuard guard;
            ASSERT_TRUE(QTest::qWaitFor([&] { return !form->identifyPending(); }, 3000));
            if (c.lost)
                fake.port()->loseDevice();
            else
                deliver("[05NAK\r");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty() && !platform::ModalGuard::active(); }, 3000));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, c.box);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->link().portOpen());
    }
}

// While a guard is held (a box open, a frame being written) the answer and then
// the timeout's tick are both held back. The answer, handled first, stops the
// timer, and the tick waiting behind it with it.
TEST_F(ConsoleSelectionFormTest, AnAnswerHandledBeforeAHeldBackTimeoutCancelsIt) {
    select(5);
    {
        platform::ModalGuard guard;
        deliver("[05011032\r");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->identifyPending(); }, 3000));
        EXPECT_TRUE(form->isVisible());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::ModalGuard::active(); }, 3000));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main.caption.contains("Console Number 5 "));
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_FALSE(selectEnabled());
}

TEST_F(ConsoleSelectionFormTest, ARefusalGivesOneMessageHidesTheWindowAndStopsTheWait) {
    select(5);
    fake.wire.clear();
    deliver("NA");
    deliver("K");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::Information);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->link().portOpen());
    EXPECT_FALSE(form->identifyPending());
    EXPECT_TRUE(main.events.isEmpty());
    EXPECT_TRUE(fake.pointerHistory.empty());
    EXPECT_TRUE(fake.wire.entries().empty());

    // "Select Console" shows it again; "Select" opens the port anew.
    form->show();
    form->selectButton()->setEnabled(true);
    drive::click(form->selectButton());
    EXPECT_TRUE(form->link().portOpen());
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0501<CR>"}));
    EXPECT_EQ(fake.boxes.size(), 1u);
}

// "NAK" in the pause before an identify ends the selection there: the
// identify does not go out and nothing waits for an answer; the console
// chosen before stays the one addressed. So after "Select", and for a
// console that announces itself.
TEST_F(ConsoleSelectionFormTest, ARefusalInThePauseBeforeAnIdentifyEndsTheSelectionThere) {
    const struct {
        const char* name;
        std::function<void()> start;
        int consoleAfter;
    } cases[] = {
        {"Select on console 5", [this] { select(5); }, 5},
        {"console 9 announcing itself",
         [this] {
             drive::clickEntry(form->list(), 2);
             deliver("[09011032\r");
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        fake.wire.clear();
        fake.boxes.clear();
        fake.duringPause = [&](int) { deliver("[05NAK\r"); };
        c.start();
        fake.duringPause = nullptr;
        EXPECT_EQ(fake.wire.entries(), Entries{"pause 35"});
        EXPECT_FALSE(form->identifyPending());
        EXPECT_TRUE(fake.boxes.empty());
        ASSERT_TRUE(waitForBox());
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(qk::Module1::ConsoleId, c.consoleAfter);
        EXPECT_EQ(fake.wire.entries(), Entries{"pause 35"});
    }
}

TEST_F(ConsoleSelectionFormTest, APortThatCannotBeOpenedSendsNothing) {
    fake.failingPorts = {1};
    ConsoleSelectionForm other;
    other.show();
    other.load();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(main.comPortLoads, 1);

    other.show();
    drive::clickEntry(other.list(), 4);
    drive::click(other.selectButton());
    EXPECT_EQ(fake.boxes.size(), 2u);
    EXPECT_EQ(main.comPortLoads, 2);
    EXPECT_TRUE(other.selectButton()->isEnabled());
    EXPECT_FALSE(other.identifyPending());

    fake.failingPorts.clear();
    other.show();
    drive::click(other.selectButton());
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0501<CR>"}));
}

}  // namespace
