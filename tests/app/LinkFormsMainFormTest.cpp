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
#include <gtest/gtest.h>

using Entries = std::vector<std::string>;

namespace {

const QStringList kConsoleMenus{"mnuUtilBusBusses", "mnuEightPosSws", "mnuChannelSets", "mnuOutputLevels",
                                "mnucommunicate"};

class LinkFormsMainFormTest : public MainFormFixture {
protected:
    LinkFormsMainFormTest() : MainFormFixture(0) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        main->startUp();
    }
    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }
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
    EXPECT_TRUE(main->menuReachable("mnuPreFaderLevel"));
    EXPECT_TRUE(main->menuReachable("mnuserportterm"));

    fake.wire.clear();
    ASSERT_TRUE(main->clickMenu("mnuSelectConsole"));
    auto* again = selection();
    EXPECT_TRUE(again->formVisible());
    EXPECT_TRUE(again->selectButton()->isEnabled());
    EXPECT_EQ(again->list()->currentText(), "Select Console");
    EXPECT_EQ(again->list()->count(), 255);
    EXPECT_TRUE(again->link().portOpen());
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    EXPECT_FALSE(anyConsoleMenuEnabled());
    // The chosen console carries over: "Select" identifies it again.
    drive::click(again->selectButton());
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0C01<CR>"}));
}

TEST_F(LinkFormsMainFormTest, ChangeConsoleIdThenTerminationAddressesTheNewId) {
    drive::clickEntry(selection()->list(), 4);
    drive::click(selection()->selectButton());
    fake.port()->deliver("[05011032\r");

    ASSERT_TRUE(main->clickMenu("mnuCngConsID"));
    EXPECT_FALSE(selection());
    auto* change = form<qk::ChangeConsoleIdForm>("mnuCngConsID");
    ASSERT_TRUE(change);
    EXPECT_FALSE(main->menuAction("mnuCngConsID")->isEnabled());
    drive::clickEntry(change->list(), 11);
    drive::click(change->changeButton());
    fake.port()->deliver("[0C011234\r");
    EXPECT_TRUE(main->caption().contains("Console Number 12 "));

    fake.wire.clear();
    ASSERT_TRUE(main->clickMenu("mnuserportterm"));
    EXPECT_FALSE(form<qk::ChangeConsoleIdForm>("mnuCngConsID"));
    EXPECT_TRUE(main->menuAction("mnuCngConsID")->isEnabled());
    auto* termination = form<qk::SerialPortTerminationForm>("mnuserportterm");
    ASSERT_TRUE(termination);
    EXPECT_EQ(fake.wire.entries(), Entries{"[0C0B<CR>"});
    EXPECT_FALSE(main->menuAction("mnuserportterm")->isEnabled());
    EXPECT_EQ(fake.openPortCount(), 1);
}

}  // namespace
