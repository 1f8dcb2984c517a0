// The three windows in the main window: start-up, "Select Console" and the
// switch to the ID change and termination windows.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/SerialPortTerminationForm.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Entries = std::vector<std::string>;

namespace {

// The menus on the bar that stay disabled until a console is identified.
const QStringList kConsoleMenus{"mnuUtilBusBusses", "mnuEightPosSws", "mnuChannelSets", "mnuOutputLevels",
                                "mnucommunicate"};

class LinkFormsMainFormTest : public MainFormFixture {
protected:
    // The 0 starts the fixture with no console identified; the tests identify one themselves.
    LinkFormsMainFormTest() : MainFormFixture(0) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        // Loads the console selection window and opens its port. Without it selection() would be
        // null and fake.port() would have nothing to answer on.
        main->startUp();
    }
    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }
    // Console 12 chosen in the console selection window and identified.
    void selectConsole12() {
        // List rows count from 0, so row 11 is console 12.
        drive::clickEntry(selection()->list(), 11);
        drive::click(selection()->selectButton());
        // 0C is 12 in hex and 01 repeats the request's code. The answer must carry the chosen
        // console's ID.
        fake.port()->deliver("[0C011234\r");
        // The space after 12 keeps a longer number, such as 120, from matching.
        ASSERT_TRUE(main->caption().contains("Console Number 12 "));
    }
    // Looks at each menu's own enabled flag. False proves all of them disabled, while true proves
    // only that at least one is enabled.
    bool anyConsoleMenuEnabled() const {
        for (const QString& name : kConsoleMenus)
            if (main->menuAction(name)->isEnabled()) return true;
        return false;
    }

    fakes::FakePlatform fake;
};

TEST_F(LinkFormsMainFormTest, StartUpShowsConsoleSelectionAndSelectConsoleShowsItAgainAsItStands) {
    ASSERT_TRUE(selection());
    EXPECT_TRUE(selection()->formVisible());
    EXPECT_TRUE(selection()->selectButton()->isEnabled());
    EXPECT_EQ(selection()->list()->currentText(), "Select Console");
    EXPECT_FALSE(anyConsoleMenuEnabled());

    drive::clickEntry(selection()->list(), 11);
    drive::click(selection()->selectButton());
    fake.port()->deliver("[0C011234\r");
    EXPECT_FALSE(selection()->formVisible());
    EXPECT_TRUE(main->caption().contains("Console Number 12 "));
    // Reachable is stricter than enabled: the menus above the item must be enabled too.
    EXPECT_TRUE(main->menuReachable("mnuPreFaderLevel"));
    EXPECT_TRUE(main->menuReachable("mnuserportterm"));

    // Drops the first identification's traffic, so that the last check sees only what the second
    // "Select" sends.
    fake.wire.clear();
    ASSERT_TRUE(main->clickMenu("mnuSelectConsole"));
    auto* again = selection();
    EXPECT_TRUE(again->formVisible());
    EXPECT_TRUE(again->selectButton()->isEnabled());
    EXPECT_EQ(again->list()->currentText(), "Select Console");
    // The window was hidden, not unloaded, so its list is neither emptied nor filled a second
    // time.
    EXPECT_EQ(again->list()->count(), 255);
    EXPECT_TRUE(again->link().portOpen());
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    EXPECT_FALSE(anyConsoleMenuEnabled());
    // The chosen console carries over: "Select" identifies it again.
    drive::click(again->selectButton());
    // The list's text is back to "Select Console", yet the request goes to 0C: the chosen ID is
    // kept apart from the text shown.
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0C01<CR>"}));
}

TEST_F(LinkFormsMainFormTest, ChangeConsoleIdThenTerminationAddressesTheNewId) {
    drive::clickEntry(selection()->list(), 4);
    drive::click(selection()->selectButton());
    fake.port()->deliver("[05011032\r");

    ASSERT_TRUE(main->clickMenu("mnuCngConsID"));
    // Switching to another window unloads console selection, where identification only hid it.
    EXPECT_FALSE(selection());
    auto* change = form<qk::ChangeConsoleIdForm>("mnuCngConsID");
    ASSERT_TRUE(change);
    EXPECT_FALSE(main->menuAction("mnuCngConsID")->isEnabled());
    // Row 11 is the new ID 12. The console, 05 until now, then answers as 0C, which brings its
    // number into the caption.
    drive::clickEntry(change->list(), 11);
    drive::click(change->changeButton());
    fake.port()->deliver("[0C011234\r");
    EXPECT_TRUE(main->caption().contains("Console Number 12 "));

    // Leaves out the ID change's own frames, so the one frame checked below is the termination
    // window's request.
    fake.wire.clear();
    ASSERT_TRUE(main->clickMenu("mnuserportterm"));
    EXPECT_FALSE(form<qk::ChangeConsoleIdForm>("mnuCngConsID"));
    EXPECT_TRUE(main->menuAction("mnuCngConsID")->isEnabled());
    auto* termination = form<qk::SerialPortTerminationForm>("mnuserportterm");
    ASSERT_TRUE(termination);
    // Addressed to 0C, not 05: the new ID has reached the next window.
    EXPECT_EQ(fake.wire.entries(), Entries{"[0C0B<CR>"});
    EXPECT_FALSE(main->menuAction("mnuserportterm")->isEnabled());
    // The ID window's port was closed when the termination window opened its own.
    EXPECT_EQ(fake.openPortCount(), 1);
}

// A port that goes away is a lost link whichever window holds it, the console
// selection window (hidden once its console answered) and the console ID
// window included: one box, then the caption and the menus of a lost link.
TEST_F(LinkFormsMainFormTest, APortLostInTheSelectionOrTheConsoleIdWindowIsALostLink) {
    for (const char* window : {"mnuSelectConsole", "mnuCngConsID"}) {
        SCOPED_TRACE(window);
        // Both rounds share one main window, so the second starts from the link the first one lost
        // and has to identify the console again.
        ASSERT_TRUE(main->clickMenu("mnuSelectConsole"));
        selectConsole12();
        // In the first round the hidden selection window still holds the port; in the second the
        // ID window has taken over.
        if (QString::fromLatin1(window) == "mnuCngConsID") {
            ASSERT_TRUE(main->clickMenu(window));
        }
        ASSERT_TRUE(form(window));
        fake.boxes.clear();
        fake.port()->loseDevice();
        // The event loop runs here, as the box need not be up when loseDevice() returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
        EXPECT_FALSE(form(window)->formVisible());
        EXPECT_EQ(main->caption(), "Quorvanta-K");
        for (const QString& name : qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss))
            EXPECT_FALSE(main->menuAction(name)->isEnabled()) << name.toStdString();
        EXPECT_FALSE(main->menuReachable("mnuPreFaderLevel"));
        // Leaving the window gives none of them back.
        ASSERT_TRUE(main->clickMenu("mnuSelectConsole"));
        // In the second round the command has just unloaded the ID window, whose unload enables
        // these menus when the link is alive.
        for (const QString& name : qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss))
            EXPECT_FALSE(main->menuAction(name)->isEnabled()) << name.toStdString();
        // Showing console selection again after the loss raises no second box.
        EXPECT_EQ(fake.boxes.size(), 1u);
    }
}

}  // namespace
