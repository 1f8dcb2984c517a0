// ChangeConsoleIdForm (Form9) with the serial double: the two frames of a
// change and their pauses, the answer, the refusal and what the unload enables.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "ListKeyboard.h"
#include "ListTextField.h"
#include "WindowFixture.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ModuleVariables.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qk::ChangeConsoleIdForm;
using Entries = std::vector<std::string>;

namespace {

// The order counts: the unload test compares this list with the enabled names one by one, not as a
// set.
const QStringList kUnloadItems{"mnuUtilBusBusses", "mnuEightPosSw", "mnuPreFaderLevel", "mnuOutputLevel",
                               "mnuChannelSets",   "mnucommunicate"};

// Puts the window between two doubles: `fake` records what goes out on the wire and which boxes
// open, and `main` records the menu and caption changes asked of the main window.
class ChangeConsoleIdFormTest : public WindowFixture<ChangeConsoleIdForm> {
public:
    // The ID has to be set before the window opens, because the load writes it into the "Current
    // Console ID" text.
    void open(int consoleId) {
        qk::Module1::setConsole(consoleId);
        WindowFixture::open();
    }
    // Row 0 of the list stands for ID 1, so the row is one less than the ID: `change(12)` clicks
    // row 11.
    void change(int newId) {
        drive::clickEntry(form->list(), newId - 1);
        drive::click(form->changeButton());
    }
    // What the unload step enabled, in order.
    QStringList enabledAtUnload() {
        // Drops what the opening and the change recorded, so that only the unload's own events are
        // left to read.
        main.events.clear();
        form->unload();
        QStringList out;
        // Other events, such as a caption, are passed over; `mid(7)` cuts off the seven characters
        // of "enable " and leaves the bare menu name.
        for (const QString& e : main.events)
            if (e.startsWith("enable ")) out << e.mid(7);
        return out;
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

// Row and ID differ by one at both ends of the list: row 0 offers 1 and row 254 offers 255.
// Opening the port is all the load does on the line; it writes no frame and leaves the pointer as
// it was.
TEST_F(ChangeConsoleIdFormTest, LoadShowsTheCurrentIdAndTheNewIdListAndSendsNothing) {
    open(7);
    EXPECT_EQ(form->windowTitle(), "Change Console ID");
    EXPECT_EQ(form->currentIdText()->text(), "Current Console ID is  7");
    EXPECT_FALSE(form->currentIdText()->isReadOnly());
    EXPECT_EQ(form->list()->currentText(), "Select New ID");
    EXPECT_EQ(form->list()->count(), 255);
    EXPECT_EQ(form->list()->itemText(0), "New Console ID will be 1");
    EXPECT_EQ(form->list()->itemText(254), "New Console ID will be 255");
    EXPECT_EQ(form->list()->selectedRow(), -1);
    EXPECT_EQ(form->changeButton()->text(), "Change ID");
    EXPECT_TRUE(form->changeButton()->isEnabled());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(form->link().portOpen());
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(fake.pointerHistory.empty());
}

TEST_F(ChangeConsoleIdFormTest, TheListsTextFieldShowsNoButton) {
    open(7);
    EXPECT_TRUE(isBareTextField(form->list()));
}

// Tab goes from the current ID to the list's text field, the list and
// "Change ID"; Shift+Tab goes the same round backwards.
TEST_F(ChangeConsoleIdFormTest, ShiftTabGoesRoundTheWindowAsTabDoesBackwards) {
    open(7);
    QWidget* change = form->changeButton();
    QWidget* text = form->currentIdText();
    QWidget* list = form->list()->list();
    EXPECT_EQ(focusRound(change, Qt::Key_Tab), (std::vector<QWidget*>{text, form->list(), list, change}));
    EXPECT_EQ(focusRound(change, Qt::Key_Backtab), (std::vector<QWidget*>{list, form->list(), text, change}));
}

// With the selected row at -1 there is no new ID to send, so the click must leave the wire, the
// console ID, the button and the main window as they were.
TEST_F(ChangeConsoleIdFormTest, ChangeIdWithNoEntrySelectedDoesNothing) {
    open(5);
    drive::click(form->changeButton());
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(form->changeButton()->isEnabled());
    EXPECT_EQ(qk::Module1::ConsoleId, 5);
    EXPECT_TRUE(main.events.isEmpty());
}

// Both frames carry "01" after the console ID. For 5 to 12 the first is "[05", "01", "0C",
// addressed to the old ID with the new one as its data; the second is "[0C01", addressed to the
// new ID with no data, which asks that console to identify itself. The rows with old IDs 1, 5 and
// 15 expect a pause before the first frame, those with 16 and 200 none, so 15 and 16 pin the
// boundary. The pause between the frames is expected in each row.
TEST_F(ChangeConsoleIdFormTest, ChangeSendsSetConsoleIdToTheOldIdThenIdentifiesTheNewOne) {
    const struct {
        int oldId, newId;
        Entries wire;
        // The stored hexadecimal form has no leading zero, unlike the frames: 12 is "C" here but
        // "0C" on the wire.
        const char* hex;
    } cases[] = {
        {5, 12, {"pause 35", "[05010C<CR>", "pause 35", "[0C01<CR>"}, "C"},
        {200, 3, {"[C80103<CR>", "pause 35", "[0301<CR>"}, "3"},
        {16, 255, {"[1001FF<CR>", "pause 35", "[FF01<CR>"}, "FF"},
        {15, 16, {"pause 35", "[0F0110<CR>", "pause 35", "[1001<CR>"}, "10"},
        {1, 2, {"pause 35", "[010102<CR>", "pause 35", "[0201<CR>"}, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldId);
        fake.wire.clear();
        open(c.oldId);
        // The opening may have recorded events of its own; after this only those of the change
        // count.
        main.events.clear();
        change(c.newId);
        EXPECT_EQ(fake.wire.entries(), c.wire);
        EXPECT_EQ(qk::Module1::ConsoleId, c.newId);
        EXPECT_EQ(qk::Module1::ConsoleIdHex, c.hex);
        EXPECT_EQ(main.events, QStringList{"caption Quorvanta-K"});
        // The button stays disabled until the new ID answers, which the next test follows.
        EXPECT_FALSE(form->changeButton()->isEnabled());
    }
}

// The answer comes in two pieces, and nothing may change before its carriage return. The data
// "1234" is split into version 1.23 and bootloader 4. The second frame arrives in the same
// delivery behind that carriage return and must be ignored, or its "9999" would show in the title.
TEST_F(ChangeConsoleIdFormTest, TheAnswerSetsTheTitleAndTheCurrentIdAndEnablesTheButton) {
    open(5);
    change(12);
    fake.port()->deliver("[0C01");
    EXPECT_FALSE(form->changeButton()->isEnabled());
    fake.port()->deliver("1234\r[0C019999\r");
    EXPECT_EQ(main.caption,
              "Quorvanta-K Control Software     Console Number 12     Console Software Version  1.23     "
              "Bootloader Version   4");
    EXPECT_TRUE(form->changeButton()->isEnabled());
    EXPECT_EQ(form->currentIdText()->text(), "Current Console ID is  12");
    // Another echo changes nothing.
    fake.port()->deliver("[0C0B02\r");
    EXPECT_TRUE(main.caption.endsWith("1.23     Bootloader Version   4"));
}

// Opening alone counts as identified, since the console was selected before. A change takes that
// away until a line under the new ID arrives: after a change to 12, an answer from 05 does not
// restore it. A refusal takes it away even without a change.
TEST_F(ChangeConsoleIdFormTest, TheUnloadEnablesTheLinkMenusOnlyWhenTheConsoleStandsIdentified) {
    const struct {
        const char* name;
        std::function<void(ChangeConsoleIdFormTest&)> act;
        bool identified;
    } cases[] = {
        {"opened and closed", [](ChangeConsoleIdFormTest&) {}, true},
        {"answered under the new ID",
         [](ChangeConsoleIdFormTest& t) {
             t.change(12);
             t.fake.port()->deliver("[0C011234\r");
         },
         true},
        {"a change nobody answered", [](ChangeConsoleIdFormTest& t) { t.change(12); }, false},
        {"answered under another ID",
         [](ChangeConsoleIdFormTest& t) {
             t.change(12);
             t.fake.port()->deliver("[05011234\r");
         },
         false},
        {"refused", [](ChangeConsoleIdFormTest& t) { t.fake.port()->deliver("NAK"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(5);
        c.act(*this);
        // This call performs the unload, so the checks of the menu item and the port below have to
        // follow it.
        const QStringList enabled = enabledAtUnload();
        EXPECT_EQ(enabled, c.identified ? kUnloadItems : QStringList{});
        EXPECT_TRUE(item.isEnabled());
        EXPECT_FALSE(form->link().portOpen());
    }
}

// The load fails on port 1 and shows one box. The unload must then enable none of the link menus,
// as no console was reached.
TEST_F(ChangeConsoleIdFormTest, AFailedOpeningLeavesTheMenusAndSendsNothing) {
    fake.failingPorts = {1};
    open(5);
    EXPECT_EQ(fake.boxes.size(), 1u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(item.isEnabled());
    // The failed opening hid the window. It is shown again to prove that a change made from it
    // neither sends a frame nor alters the stored ID.
    form->show();
    change(12);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_EQ(qk::Module1::ConsoleId, 5);
    EXPECT_TRUE(enabledAtUnload().isEmpty());
    EXPECT_TRUE(item.isEnabled());
}

// The change has already stored 12 when the refusal comes, and the refusal does not take it back
// to 5.
TEST_F(ChangeConsoleIdFormTest, ARefusalRestoresThePointerShowsTheMessageAndEndsTheWindowsWork) {
    open(5);
    change(12);
    fake.wire.clear();
    main.events.clear();
    // Put up by the test itself, so that the refusal has a pointer to restore.
    fake.setHourglass(true);
    // "NAK" is split over two deliveries, so it can only be found in the gathered text, and no
    // carriage return follows it.
    fake.port()->deliver("[0C01N");
    fake.port()->deliver("AK");
    EXPECT_FALSE(fake.hourglass());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::Information);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->link().portOpen());
    EXPECT_EQ(qk::Module1::ConsoleId, 12);
    EXPECT_TRUE(main.events.isEmpty());

    form->show();
    // The change left the button disabled and no answer enabled it; without this line the click
    // would prove nothing about the refused link.
    form->changeButton()->setEnabled(true);
    change(20);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_EQ(qk::Module1::ConsoleId, 12);
}

// "NAK" in a pause of "Change ID" ends the change there: nothing after it is
// sent, and the refusal's box, after the handler, is all that follows.
TEST_F(ChangeConsoleIdFormTest, ARefusalInAPauseOfTheChangeEndsItThere) {
    // Console 12 is below 16, so its change takes two pauses: number 0 before the first frame and
    // number 1 between the two. Refused in pause 0, nothing is sent and the ID stays 12. Refused
    // in pause 1, "[0C010D" is already out, so the ID is 13 and the caption is reset, but the
    // identifying frame "[0D01" must not follow.
    const struct {
        const char* name;
        int pause;  // the pause the refusal comes in
        Entries wire;
        int consoleAfter;
        QStringList events;
    } cases[] = {
        {"before SetConsoleId", 0, {"pause 35"}, 12, {}},
        {"after SetConsoleId", 1, {"pause 35", "[0C010D<CR>", "pause 35"}, 13, {"caption Quorvanta-K"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.wire.clear();
        fake.boxes.clear();
        open(12);
        main.events.clear();
        fake.duringPause = [&](int index) {
            if (index == c.pause) fake.port()->deliver("[0CNAK\r");
        };
        change(13);
        // The hook refers to this pass's `c`, so it is removed as soon as the change is over.
        fake.duringPause = nullptr;
        EXPECT_EQ(fake.wire.entries(), c.wire);
        // The refusal arrived inside the click handler, so its box must wait until that handler
        // has returned; the event loop run by the wait below brings it up.
        EXPECT_TRUE(fake.boxes.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
        // Compared a second time because the event loop has run since, and a held-back frame would
        // show up now.
        EXPECT_EQ(fake.wire.entries(), c.wire);
        EXPECT_EQ(qk::Module1::ConsoleId, c.consoleAfter);
        EXPECT_EQ(main.events, c.events);
        EXPECT_FALSE(form->isVisible());
    }
}

}  // namespace
