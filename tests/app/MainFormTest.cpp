// MainForm: the menu tree, the link states, the window switching (ShowOnlyForm,
// OwnMenuItem), the three boxes, start-up, the COM port window in the main
// window, the Window menu, closing. Every window is the program's own,
// registered as at start-up.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "forms/Pictures.h"
#include "link/AboutForm.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/Numeric.h"
#include "platform/Services.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <random>

using qk::ChildForm;
using Entries = std::vector<std::string>;

namespace {

class MainFormTest : public MainFormFixture {
protected:
    MainFormTest() : MainFormFixture(0) {}

    bool enabled(const char* name) const { return main->menuAction(QString::fromLatin1(name))->isEnabled(); }
    bool click(const char* name) { return main->clickMenu(QString::fromLatin1(name)); }
    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }
    // Start-up unless console selection is loaded; then the user picks console
    // `id`, presses "Select" and the console answers.
    void identify(int id) {
        if (!selection()) main->startUp();
        drive::clickEntry(selection()->list(), id - 1);
        drive::click(selection()->selectButton());
        fake.port()->deliver("[" + qk::HexByte(id).toLatin1() + "011032\r");
    }
    bool visible(ChildForm* f) const { return f && f->formVisible(); }

    fakes::FakePlatform fake;
};

// What a lost link disables, in that order.
const QStringList& linkLossMenus() { return qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss); }
const QStringList kConsoleMenus{"mnuUtilBusBusses", "mnuEightPosSws", "mnuChannelSets", "mnuOutputLevels",
                                "mnucommunicate"};

}  // namespace

// ---- the menu tree ------------------------------------------------------------

TEST_F(MainFormTest, MenuTreeHasItsExactCaptionsAndControlNames) {
    // (control, caption, parent) in menu order.
    const std::vector<std::tuple<QString, QString, QString>> tree = [] {
        std::vector<std::tuple<QString, QString, QString>> t{
            {"mnuSelectConsole", "Select Console", ""},
            {"mnuChannelSets", "Channel Settings", ""},
            {"mnuChanLevels", "Channel Levels", "mnuChannelSets"},
            {"mnuChanInputTrims", "Input Trims", "mnuChanLevels"},
            {"mnuChanInputATrims", "Input A", "mnuChanInputTrims"},
            {"mnuChanInputBTrims", "Input B", "mnuChanInputTrims"},
            {"mnuPreFaderLevel", "PreFader Level", "mnuChanLevels"},
            {"mnucueEx", "Cue Exclusive", "mnuChannelSets"},
            {"mnuOutputLevels", "Output Levels", ""},
            {"mnuOutputLevel", "Output Level", "mnuOutputLevels"},
            {"mnuUtilBusBusses", "Utility Buses ", ""}};
        for (int bus = 1; bus <= 10; ++bus) {
            const QString sub = QStringLiteral("mnuUtilBus%1").arg(bus);
            t.emplace_back(sub, bus == 10 ? QStringLiteral("Utiityl Bus 10") : QStringLiteral("Utility Bus %1").arg(bus),
                           "mnuUtilBusBusses");
            t.emplace_back(QStringLiteral("mnuUtil%1Main").arg(bus), "Main Routing", sub);
            t.emplace_back(QStringLiteral("mnuUtil%1Alt").arg(bus),
                           (bus == 8 || bus == 9) ? "Altenate Routing" : "Alternate Routing", sub);
        }
        const std::vector<std::tuple<QString, QString, QString>> rest{
            {"mnuMainAltSel", "Main/Alt Select", "mnuUtilBusBusses"},
            {"mnuEightPosSws", "Eight Position Switches", ""},
            {"mnuEightPosSw", "Eight Position Switch Function", "mnuEightPosSws"},
            {"mnucommunicate", "Communicate", ""},
            {"mnuCngConsID", "Change Console ID", "mnucommunicate"},
            {"mnuserportterm", "Serial Port Termination", "mnucommunicate"},
            {"mnuFactoryPresets", "Return to Factory Presets", "mnucommunicate"},
            {"mnuComPort", "Com Port", ""},
            {"mnuSelComPort", "Select Com Port", "mnuComPort"},
            {"mnuWindow", "Window", ""},
            {"mnuWTile", "Tile", "mnuWindow"},
            {"mnuWCascade", "Cascade", "mnuWindow"},
            {"mnuWArrange", "Arrange", "mnuWindow"},
            {"mnuHelp", "Help", ""},
            {"mnuAbout", "About Quorvanta-K Control Software", "mnuHelp"}};
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();

    QStringList names;
    for (const auto& [name, caption, parent] : tree) {
        names << name;
        QAction* a = main->menuAction(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_EQ(a->text(), caption) << name.toStdString();
        EXPECT_EQ(a->objectName(), name);
        // Each control stands in its parent menu, in menu order.
        QWidget* container = parent.isEmpty() ? static_cast<QWidget*>(main->menuBar())
                                              : static_cast<QWidget*>(main->menuAction(parent)->menu());
        ASSERT_NE(container, nullptr) << name.toStdString();
        EXPECT_TRUE(container->actions().contains(a)) << name.toStdString();
    }
    EXPECT_EQ(main->menuControlNames(), names);
    // The order within each menu.
    QStringList barOrder;
    for (QAction* a : main->menuBar()->actions()) barOrder << a->objectName();
    EXPECT_EQ(barOrder, (QStringList{"mnuSelectConsole", "mnuChannelSets", "mnuOutputLevels", "mnuUtilBusBusses",
                                     "mnuEightPosSws", "mnucommunicate", "mnuComPort", "mnuWindow", "mnuHelp"}));
    QStringList busOrder;
    for (QAction* a : main->menuAction("mnuUtilBusBusses")->menu()->actions()) busOrder << a->objectName();
    EXPECT_EQ(busOrder.size(), 11);
    EXPECT_EQ(busOrder.first(), "mnuUtilBus1");
    EXPECT_EQ(busOrder.last(), "mnuMainAltSel");
    // "Select Console" is a command on the bar itself.
    EXPECT_EQ(main->menuAction("mnuSelectConsole")->menu(), nullptr);
}

TEST_F(MainFormTest, StartStateCaptionAndConsoleMenusDisabled) {
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    EXPECT_EQ(main->windowTitle(), "Quorvanta-K Control Software");
    for (const QString& name : main->menuControlNames())
        EXPECT_EQ(main->menuAction(name)->isEnabled(), !kConsoleMenus.contains(name)) << name.toStdString();
    EXPECT_TRUE(main->menuReachable("mnuSelectConsole"));
    EXPECT_TRUE(main->menuReachable("mnuSelComPort"));
    EXPECT_TRUE(main->menuReachable("mnuAbout"));
    EXPECT_FALSE(main->menuReachable("mnucueEx"));
    EXPECT_FALSE(main->menuReachable("mnuUtil3Alt"));
    EXPECT_FALSE(click("mnuCngConsID"));
    EXPECT_FALSE(main->isMaximized());
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(main->mdiArea()->parentWidget(), main.get());
}

// ---- start-up ---------------------------------------------------------------------

TEST_F(MainFormTest, StartUpSetsThePortsAndShowsConsoleSelection) {
    qk::Module1::ComPort = 3;
    qk::Module1::AppliedComPort = 4;
    main->startUp();
    EXPECT_EQ(qk::Module1::ComPort, 1);
    EXPECT_EQ(qk::Module1::AppliedComPort, 1);
    qk::ConsoleSelectionForm* f1 = selection();
    ASSERT_NE(f1, nullptr);
    EXPECT_TRUE(visible(f1));
    EXPECT_TRUE(f1->selectButton()->isEnabled());
    EXPECT_EQ(f1->list()->currentText(), "Select Console");
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_EQ(fake.port()->commPort(), 1);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_TRUE(fake.wire.frames().empty());  // no console addressed
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
}

TEST_F(MainFormTest, StartUpWithoutConsoleSelectionWindowStopsAfterTheModuleVariables) {
    qk::registerForm(QString::fromLatin1(qk::MainForm::kConsoleSelectionItem), {});
    qk::Module1::ComPort = 2;
    qk::Module1::AppliedComPort = 2;
    main->startUp();
    EXPECT_EQ(qk::Module1::ComPort, 1);
    EXPECT_EQ(qk::Module1::AppliedComPort, 1);
    EXPECT_TRUE(main->loadedForms().isEmpty());
    // "Select Console" opens nothing and changes nothing either.
    main->setMainCaption("X");
    EXPECT_TRUE(click("mnuSelectConsole"));
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_EQ(main->caption(), "X");
}

TEST_F(MainFormTest, StartUpWithPortUnavailableShowsBothWindowsAfterTheMessage) {
    fake.failingPorts = {1};
    int shownDuringBox = 0;
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList()) shownDuringBox += w->isVisible();
    };
    main->startUp();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
    EXPECT_EQ(shownDuringBox, 0);
    qk::ConsoleSelectionForm* f1 = selection();
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    ASSERT_TRUE(f1 && f11);
    EXPECT_TRUE(visible(f1));
    EXPECT_TRUE(visible(f11));
    EXPECT_TRUE(f1->selectButton()->isEnabled());
    EXPECT_FALSE(enabled("mnuSelComPort"));
    EXPECT_EQ(fake.openPortCount(), 0);
}

// ---- link states ------------------------------------------------------------------

TEST_F(MainFormTest, LinkStatesThroughIdentifyRefusalAndSelectConsole) {
    // Console identified: the five menus and "PreFader Level".
    identify(5);
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software     Console Number 5     Console Software Version  "
                               "1.03     Bootloader Version   2");
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(main->menuAction(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(enabled("mnuPreFaderLevel"));
    EXPECT_FALSE(visible(selection()));
    EXPECT_EQ(fake.openPortCount(), 1);  // hidden, loaded, port open

    // Link lost: a refusal in a routing window. The menus above the items it
    // disables stay enabled; the window stays loaded with its item disabled.
    ASSERT_TRUE(click("mnuUtil1Main"));
    EXPECT_EQ(selection(), nullptr);
    fake.port()->deliver("NAK");
    EXPECT_TRUE(enabled("mnuEightPosSws"));
    EXPECT_TRUE(enabled("mnuOutputLevels"));
    EXPECT_FALSE(enabled("mnuUtil1Main"));

    // "Select Console": not identified.
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    for (const QString& name : kConsoleMenus) EXPECT_FALSE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_TRUE(enabled("mnuUtil1Main"));  // the routing window's unload enabled it

    // Identified again after the refusal: the console is reachable in full,
    // the two items the refusal disabled included.
    identify(7);
    EXPECT_TRUE(main->caption().contains("Console Number 7 "));
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
    for (const char* item : {"mnuEightPosSw", "mnuOutputLevel", "mnuUtil2Main", "mnuPreFaderLevel", "mnuCngConsID"})
        EXPECT_TRUE(main->menuReachable(item)) << item;

    // Console ID being changed: "Quorvanta-K" until the console answers under
    // its new ID; the menus stay as they are, and after the unload the link
    // menus, "PreFader Level" and the window's own item are enabled.
    ASSERT_TRUE(click("mnuCngConsID"));
    EXPECT_FALSE(enabled("mnuCngConsID"));
    auto* change = form<qk::ChangeConsoleIdForm>("mnuCngConsID");
    ASSERT_NE(change, nullptr);
    drive::clickEntry(change->list(), 11);
    drive::click(change->changeButton());
    EXPECT_EQ(main->caption(), "Quorvanta-K");
    EXPECT_EQ(qk::Module1::ConsoleId, 12);
    for (const QString& name : linkLossMenus()) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
    fake.port()->deliver("[0C011234\r");
    EXPECT_TRUE(main->caption().contains("Console Number 12 "));
    ASSERT_TRUE(click("mnuAbout"));
    EXPECT_EQ(form("mnuCngConsID"), nullptr);
    for (const QString& name : linkLossMenus()) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_TRUE(enabled("mnuPreFaderLevel"));
    EXPECT_TRUE(enabled("mnuCngConsID"));
    EXPECT_TRUE(main->menuReachable("mnuEightPosSw"));
}

TEST_F(MainFormTest, AfterAPortLostUnderAWindowSelectingTheConsoleAgainBringsTheLinkBack) {
    identify(5);
    ASSERT_TRUE(click("mnuUtil1Main"));
    ASSERT_NE(form("mnuUtil1Main"), nullptr);
    fake.port()->loseDevice();

    // The adapter is back: the console is selected again.
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(form("mnuUtil1Main"), nullptr);
    identify(5);
    EXPECT_TRUE(main->caption().contains("Console Number 5 "));
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
    for (const char* item : {"mnuUtil1Main", "mnuMainAltSel", "mnuEightPosSw", "mnuOutputLevel", "mnuPreFaderLevel"})
        EXPECT_TRUE(main->menuReachable(item)) << item;
    fake.wire.clear();
    ASSERT_TRUE(click("mnuUtil1Main"));
    EXPECT_TRUE(visible(form("mnuUtil1Main")));
    EXPECT_EQ(fake.wire.frames(), (std::vector<std::string>{"[05080101<CR>"}));
}

TEST_F(MainFormTest, AChangeIdWindowThatNeverOpenedItsPortLeavesALostLinkLost) {
    identify(1);
    fake.failingPorts = {1};
    ASSERT_TRUE(click("mnuCngConsID"));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_FALSE(visible(form("mnuCngConsID")));
    EXPECT_TRUE(enabled("mnuCngConsID"));
    // The user takes another port: the link is lost until a console is selected.
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    ASSERT_NE(f11, nullptr);
    f11->option(1)->click();
    f11->okButton()->click();
    EXPECT_EQ(main->caption(), "Quorvanta-K");
    EXPECT_TRUE(visible(selection()));
    // Unloading the ID window gives none of the link menus back.
    ASSERT_TRUE(click("mnuAbout"));
    EXPECT_EQ(form("mnuCngConsID"), nullptr);
    for (const QString& name : linkLossMenus()) EXPECT_FALSE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_TRUE(enabled("mnuCngConsID"));
    EXPECT_FALSE(main->menuReachable("mnuCngConsID"));
    EXPECT_EQ(main->caption(), "Quorvanta-K");
}

TEST_F(MainFormTest, SelectConsoleShowsTheLoadedWindowAgainWithoutReloading) {
    main->startUp();
    qk::ConsoleSelectionForm* f1 = selection();
    drive::clickEntry(f1->list(), 8);
    ASSERT_EQ(qk::Module1::ConsoleId, 9);
    f1->frame()->move(40, 50);
    f1->selectButton()->setEnabled(false);
    main->setMainCaption("something");
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(selection(), f1);
    EXPECT_EQ(f1->list()->count(), 255);
    EXPECT_EQ(qk::Module1::ConsoleId, 9);  // a new load would have cleared it
    EXPECT_EQ(f1->list()->currentText(), "Select Console");
    EXPECT_EQ(f1->frame()->pos(), QPoint(0, 0));
    EXPECT_TRUE(f1->selectButton()->isEnabled());
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    EXPECT_EQ(fake.openPortCount(), 1);

    // After an identification: the same hidden window, its port still open.
    identify(9);
    EXPECT_FALSE(visible(f1));
    const auto* port = fake.port();
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(selection(), f1);
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(fake.port(), port);
    EXPECT_TRUE(port->portOpen());
    for (const QString& name : kConsoleMenus) EXPECT_FALSE(enabled(name.toLatin1()));

    // A refusal hides it with its port closed; "Select Console" shows it again
    // as it stands, and "Select" opens the port and identifies anew.
    fake.port()->deliver("NAK");
    EXPECT_FALSE(visible(f1));
    EXPECT_EQ(fake.openPortCount(), 0);
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(selection(), f1);
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(fake.openPortCount(), 0);
    fake.wire.clear();
    identify(200);
    EXPECT_EQ(fake.wire.frames(), (std::vector<std::string>{"[C801<CR>"}));
    EXPECT_FALSE(visible(f1));
    EXPECT_TRUE(main->caption().contains("Console Number 200 "));
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
}

// ---- switching --------------------------------------------------------------------

TEST_F(MainFormTest, CueThenOutputClosesTheCuePortBeforeTheOutputWindowOpensItsOwn) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    EXPECT_EQ(selection(), nullptr);
    fakes::FakeSerialControl* cuePort = fake.port();
    EXPECT_TRUE(cuePort->portOpen());
    EXPECT_FALSE(enabled("mnucueEx"));
    fake.wire.clear();
    fake.pointerHistory.clear();
    // When the cue window is gone, its serial control with it, the output
    // window has neither a control nor a frame sent.
    std::vector<std::pair<size_t, size_t>> atCueGone;  // live ports, wire entries
    QObject watching;
    QObject::connect(form("mnucueEx"), &QObject::destroyed, &watching,
                     [&] { atCueGone.emplace_back(fake.livePorts().size(), fake.wire.entries().size()); });
    ASSERT_TRUE(click("mnuOutputLevel"));
    EXPECT_EQ(atCueGone, (std::vector<std::pair<size_t, size_t>>{{0, 0}}));
    // The cue window's unload restored the pointer, then the output window's load set the hourglass.
    EXPECT_EQ(fake.pointerHistory, (std::vector<bool>{false, true}));
    EXPECT_EQ(fake.wire.entries(), Entries{"[010401<CR>"});
    EXPECT_EQ(fake.livePorts().size(), 1u);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(enabled("mnucueEx"));
    EXPECT_FALSE(enabled("mnuOutputLevel"));
    EXPECT_EQ(main->loadedForms().size(), 1);
    EXPECT_EQ(form("mnuOutputLevel")->frame()->pos(), QPoint(0, 0));
}

TEST_F(MainFormTest, OwnItemIsDisabledLastInTheLoadAndEnabledInTheUnload) {
    identify(1);
    const struct {
        const char* item;
        const char* request;  // the window's first read request
    } windows[] = {
        {"mnucueEx", "[010501<CR>"},
        {"mnuPreFaderLevel", "[010201<CR>"},
        {"mnuChanInputBTrims", "[010319<CR>"},
        {"mnuChanInputATrims", "[010301<CR>"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.item);
        QAction* own = main->menuAction(QString::fromLatin1(w.item));
        // Each change of the item, with the frames sent by then.
        std::vector<std::pair<bool, Entries>> changes;
        fake.wire.clear();
        QObject watching;
        QObject::connect(own, &QAction::enabledChanged, &watching,
                         [&](bool on) { changes.emplace_back(on, fake.wire.frames()); });
        ASSERT_TRUE(click(w.item));
        // Nothing disabled the item before the window's own load step did, once
        // its request was out.
        EXPECT_EQ(changes, (std::vector<std::pair<bool, Entries>>{{false, Entries{w.request}}}));
        ASSERT_NE(form(w.item), nullptr);
        EXPECT_EQ(form(w.item)->ownMenuItem(), own);
    }
    ASSERT_TRUE(click("mnuSelComPort"));
    EXPECT_TRUE(enabled("mnuChanInputATrims"));
    EXPECT_FALSE(enabled("mnuSelComPort"));
}

TEST_F(MainFormTest, BoxesComeBeforeTheirWindowsWithNoOtherWindowOpen) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    struct AtBox {
        qsizetype windows;
        int ports;
        size_t sent;  // wire entries since the command was chosen
    };
    std::vector<AtBox> atBox;
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        atBox.push_back({main->loadedForms().size(), fake.openPortCount(), fake.wire.entries().size()});
    };
    auto choose = [&](const char* item) {
        fake.wire.clear();
        return click(item);
    };
    ASSERT_TRUE(choose("mnuEightPosSw"));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text,
              "Changing switch selections will cancel all Main/Alt Eight Switch Routing Selections");
    EXPECT_EQ(fake.boxes[0].title, "Warning");
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
    // The eight-switch window loads after the box: its request follows it.
    EXPECT_EQ(fake.wire.entries(), Entries{"[010A<CR>"});
    ASSERT_NE(form("mnuEightPosSw"), nullptr);

    ASSERT_TRUE(choose("mnuMainAltSel"));
    EXPECT_EQ(fake.wire.entries(), Entries{"[010A<CR>"});
    ASSERT_TRUE(click("mnuMainAltSel") == false);  // its own item is disabled now
    ASSERT_TRUE(choose("mnuFactoryPresets"));
    ASSERT_NE(form("mnuFactoryPresets"), nullptr);
    ASSERT_TRUE(choose("mnuMainAltSel"));  // every time
    ASSERT_EQ(fake.boxes.size(), 4u);
    EXPECT_EQ(fake.boxes[1].text, "Perform Eight Position Switch Setup Before Proceeding");
    EXPECT_TRUE(fake.boxes[1].title.isEmpty());
    EXPECT_EQ(fake.boxes[2].text, "Select which elements to reset to factory presets.");
    EXPECT_TRUE(fake.boxes[2].title.isEmpty());
    EXPECT_EQ(fake.boxes[3].text, fake.boxes[1].text);
    ASSERT_EQ(atBox.size(), 4u);
    for (const AtBox& box : atBox) {
        EXPECT_EQ(box.windows, 0);
        EXPECT_EQ(box.ports, 0);
        EXPECT_EQ(box.sent, 0u);
    }
    // The other commands show no box.
    for (const char* item : {"mnucueEx", "mnuOutputLevel", "mnuAbout", "mnuSelComPort", "mnuUtil10Alt"})
        ASSERT_TRUE(click(item)) << item;
    EXPECT_EQ(fake.boxes.size(), 4u);
}

TEST_F(MainFormTest, FailedOpeningShowsOnlyTheComPortWindowAndTheCommandLoadsItAfresh) {
    identify(1);
    fake.failingPorts = {1};
    fake.wire.clear();
    int shownDuringBox = 0;
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList()) shownDuringBox += w->isVisible();
    };
    ASSERT_TRUE(click("mnucueEx"));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
    EXPECT_EQ(shownDuringBox, 0);
    ChildForm* cue = form("mnucueEx");
    ASSERT_NE(cue, nullptr);
    EXPECT_FALSE(visible(cue));  // loaded, out of sight
    EXPECT_TRUE(visible(form("mnuSelComPort")));
    EXPECT_EQ(main->loadedForms().size(), 2);
    EXPECT_TRUE(enabled("mnucueEx"));
    EXPECT_FALSE(enabled("mnuSelComPort"));
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(fake.wire.frames().empty());

    // The same command again: the COM port window goes, the opening is tried anew.
    fake.failingPorts.clear();
    QPointer<ChildForm> old = cue;
    ASSERT_TRUE(click("mnucueEx"));
    EXPECT_TRUE(old.isNull());  // unloaded and gone; a new window loaded
    EXPECT_EQ(fake.wire.entries(), Entries{"[010501<CR>"});
    EXPECT_EQ(form("mnuSelComPort"), nullptr);
    EXPECT_TRUE(visible(form("mnucueEx")));
    EXPECT_TRUE(enabled("mnuSelComPort"));
    EXPECT_FALSE(enabled("mnucueEx"));
    EXPECT_EQ(main->loadedForms().size(), 1);
    EXPECT_EQ(fake.openPortCount(), 1);
}

TEST_F(MainFormTest, AnySequenceOfCommandsKeepsOneConsoleWindowAndOnePort) {
    identify(2);
    std::vector<QString> items;
    for (const qk::MainForm::WindowCommand& c : qk::MainForm::windowCommands())
        items.push_back(QString::fromLatin1(c.menuItem));
    ASSERT_EQ(items.size(), 33u);
    for (const QString& item : items) ASSERT_TRUE(qk::formFactory(item)) << item.toStdString();
    std::mt19937 random(4242);
    for (int step = 0; step < 400; ++step) {
        const QString item = items[random() % items.size()];
        fake.failingPorts.clear();
        if (random() % 5 == 0) fake.failingPorts = {1};
        main->runCommand(item);  // as the click, whatever the menus' state
        if (random() % 7 == 0 && fake.port()) fake.port()->deliver("NAK");
        if (random() % 9 == 0 && item == "mnuSelectConsole" && selection() && selection()->link().portOpen())
            identify(3);

        const QList<ChildForm*> loaded = main->loadedForms();
        ASSERT_LE(fake.openPortCount(), 1) << step;
        int consoleWindows = 0;
        for (ChildForm* f : loaded)
            if (!qobject_cast<qk::ComPortSelectionForm*>(f) && !qobject_cast<qk::AboutForm*>(f)) ++consoleWindows;
        ASSERT_LE(consoleWindows, 1) << step << " " << item.toStdString();
        ASSERT_LE(loaded.size(), 2) << step;
        if (loaded.size() == 2) {
            // Only after a failed opening: the target, its port closed, and Form11.
            ASSERT_NE(form("mnuSelComPort"), nullptr) << step;
            ASSERT_EQ(fake.openPortCount(), 0) << step;
        }
        // The only window a command leaves loaded is its own target (or Form11
        // after a failed opening).
        for (ChildForm* f : loaded)
            ASSERT_TRUE(f == main->loadedForm(item) || f == main->loadedForm("mnuSelComPort")) << step;
        // Every loaded window's own item is disabled, unless its load failed:
        // then it stands out of sight with no port open.
        for (const qk::MainForm::WindowCommand& c : qk::MainForm::windowCommands()) {
            ChildForm* f = main->loadedForm(QString::fromLatin1(c.menuItem));
            QAction* own = main->menuAction(QString::fromLatin1(c.menuItem));
            if (!f) continue;
            if (c.formNumber == 1) {
                ASSERT_TRUE(own->isEnabled());
                continue;
            }
            if (own->isEnabled()) {
                ASSERT_FALSE(visible(f)) << step << " " << c.menuItem;
                ASSERT_EQ(fake.openPortCount(), 0) << step;
            }
        }
        // No window that is not loaded keeps its item disabled (Select Com Port
        // is enabled again by "OK" even while a new COM port window stands).
        for (const qk::MainForm::WindowCommand& c : qk::MainForm::windowCommands()) {
            // A refusal leaves these two disabled until a window enables them.
            if (c.formNumber == 1 || linkLossMenus().contains(QString::fromLatin1(c.menuItem))) continue;
            if (!main->loadedForm(QString::fromLatin1(c.menuItem))) {
                ASSERT_TRUE(main->menuAction(QString::fromLatin1(c.menuItem))->isEnabled())
                    << step << " " << c.menuItem;
            }
        }
    }
}

// The windows are registered as at start-up: every command of the menu tree
// but the Window menu's has its own window, the Form of its number.
TEST_F(MainFormTest, EveryWindowCommandOfTheMenuTreeHasItsWindowRegistered) {
    const QStringList arranging{"mnuWTile", "mnuWCascade", "mnuWArrange"};
    QStringList commands;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                walk(a->menu()->actions());
            else if (!a->isSeparator() && !arranging.contains(a->objectName()))
                commands << a->objectName();
        }
    };
    walk(main->menuBar()->actions());
    EXPECT_EQ(commands.size(), 33);
    for (const QString& item : commands) {
        SCOPED_TRACE(item.toStdString());
        const qk::MainForm::WindowCommand* command = nullptr;
        for (const qk::MainForm::WindowCommand& c : qk::MainForm::windowCommands())
            if (item == QLatin1String(c.menuItem)) command = &c;
        ASSERT_NE(command, nullptr);
        const qk::FormFactory factory = qk::formFactory(item);
        ASSERT_TRUE(factory);
        std::unique_ptr<ChildForm> window(factory());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QStringLiteral("Form%1").arg(command->formNumber));
    }
}

TEST_F(MainFormTest, CommandWithoutARegisteredWindowOpensNothing) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    qk::registerForm(QStringLiteral("mnuOutputLevel"), {});
    ASSERT_TRUE(click("mnuOutputLevel"));
    EXPECT_NE(form("mnucueEx"), nullptr);
    EXPECT_EQ(form("mnuOutputLevel"), nullptr);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(enabled("mnuOutputLevel"));
}

// ---- About -----------------------------------------------------------------------

TEST_F(MainFormTest, AboutOpensTopLeftDisablesItsItemAndTheCloseBoxEnablesIt) {
    ASSERT_TRUE(click("mnuAbout"));
    auto* about = form<qk::AboutForm>("mnuAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(visible(about));
    EXPECT_EQ(about->frame()->pos(), QPoint(0, 0));
    EXPECT_EQ(about->windowTitle(), "About Quorvanta-K Contol Software");
    EXPECT_FALSE(enabled("mnuAbout"));
    EXPECT_FALSE(about->frame()->windowIcon().isNull());
    QPointer<QWidget> frame = about->frame();
    frame->close();  // the close box
    EXPECT_TRUE(enabled("mnuAbout"));
    EXPECT_EQ(form("mnuAbout"), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());

    ASSERT_TRUE(click("mnuAbout"));
    ASSERT_TRUE(click("mnuSelComPort"));
    EXPECT_TRUE(enabled("mnuAbout"));
}

// Run again on screens of two ratios (see CMakeLists.txt): About is drawn
// for the screen of the main window it opens in, whichever that is.
TEST_F(MainFormTest, AboutPictureIsDrawnForTheMainWindowsScreen) {
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        main->windowHandle()->setScreen(screen);
        ASSERT_TRUE(click("mnuAbout"));
        auto* about = form<qk::AboutForm>("mnuAbout");
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->pictureLabel()->pixmap().devicePixelRatio(), screen->devicePixelRatio());
        about->frame()->close();
    }
}

// The main window and every window opened, each time it is opened, carry the
// one program icon: drawn once for each size, kept once.
TEST_F(MainFormTest, EveryWindowCarriesTheOneProgramIcon) {
    const qint64 icon = qk::programIcon().cacheKey();
    EXPECT_EQ(main->windowIcon().cacheKey(), icon);
    identify(1);
    for (int round = 0; round < 2; ++round) {
        for (const qk::MainForm::WindowCommand& c : qk::MainForm::windowCommands()) {
            SCOPED_TRACE(c.menuItem);
            main->runCommand(QString::fromLatin1(c.menuItem));
            ChildForm* opened = form(c.menuItem);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->windowIcon().cacheKey(), icon);
            EXPECT_EQ(opened->frame()->windowIcon().cacheKey(), icon);
        }
    }
}

TEST_F(MainFormTest, CloseBoxOfAConsoleWindowRunsItsUnloadOnce) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    ChildForm* cue = form("mnucueEx");
    ASSERT_NE(cue, nullptr);
    EXPECT_TRUE(fake.hourglass());  // waiting for the read-back
    fake.pointerHistory.clear();
    cue->frame()->close();
    // Its unload ran: the pointer restored, its item enabled, its port closed.
    EXPECT_EQ(fake.pointerHistory, std::vector<bool>{false});
    EXPECT_TRUE(enabled("mnucueEx"));
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(main->loadedForms().isEmpty());
    main->close();  // nothing left to unload: no second unload
    EXPECT_EQ(fake.pointerHistory, std::vector<bool>{false});
}

// ---- COM port window in the main window --------------------------------------------

TEST_F(MainFormTest, ComPortOkWithANewPortRestartsConsoleSelection) {
    identify(1);
    ASSERT_TRUE(click("mnuSelComPort"));
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    ASSERT_NE(f11, nullptr);
    EXPECT_EQ(selection(), nullptr);
    EXPECT_TRUE(f11->option(0)->isChecked());
    EXPECT_EQ(f11->frame()->pos(), QPoint(0, 0));
    f11->option(2)->click();
    EXPECT_EQ(qk::Module1::ComPort, 3);
    EXPECT_EQ(qk::Module1::AppliedComPort, 1);
    f11->okButton()->click();
    EXPECT_EQ(form("mnuSelComPort"), nullptr);
    EXPECT_EQ(qk::Module1::AppliedComPort, 3);
    qk::ConsoleSelectionForm* f1 = selection();
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(qk::Module1::ConsoleId, 0);  // loaded afresh
    EXPECT_TRUE(visible(f1));
    EXPECT_TRUE(f1->selectButton()->isEnabled());
    EXPECT_EQ(f1->list()->currentText(), "Select Console");
    EXPECT_EQ(f1->frame()->pos(), QPoint(0, 0));
    EXPECT_EQ(fake.port()->commPort(), 3);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_EQ(main->caption(), "Quorvanta-K");
    for (const QString& name : linkLossMenus()) EXPECT_FALSE(enabled(name.toLatin1())) << name.toStdString();
    // ConsoleMenus keep their state.
    EXPECT_TRUE(enabled("mnuEightPosSws"));
    EXPECT_TRUE(enabled("mnuOutputLevels"));
    EXPECT_TRUE(enabled("mnuSelComPort"));
}

TEST_F(MainFormTest, ComPortOkWithTheSamePortChangesNothing) {
    identify(1);
    const QString caption = main->caption();
    ASSERT_TRUE(click("mnuSelComPort"));
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    f11->option(1)->click();
    f11->option(0)->click();
    f11->okButton()->click();
    EXPECT_EQ(main->caption(), caption);
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_TRUE(enabled("mnuSelComPort"));
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(enabled(name.toLatin1()));
    for (const QString& name : linkLossMenus()) EXPECT_TRUE(enabled(name.toLatin1()));
}

TEST_F(MainFormTest, ComPortOkOnAMissingPortShowsBothWindowsWithTheItemEnabled) {
    identify(1);
    fake.failingPorts = {4};
    ASSERT_TRUE(click("mnuSelComPort"));
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    f11->option(3)->click();
    f11->okButton()->click();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
    auto* second = form<qk::ComPortSelectionForm>("mnuSelComPort");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, f11);
    EXPECT_TRUE(second->option(3)->isChecked());
    EXPECT_TRUE(visible(second));
    EXPECT_TRUE(visible(selection()));
    EXPECT_TRUE(enabled("mnuSelComPort"));
    EXPECT_EQ(fake.openPortCount(), 0);
}

TEST_F(MainFormTest, AfterAFailedStartUpANewPortKeepsTheConsoleSelectionWindow) {
    fake.failingPorts = {1};
    main->startUp();
    qk::ConsoleSelectionForm* f1 = selection();
    drive::clickEntry(f1->list(), 4);
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    f11->option(1)->click();
    f11->okButton()->click();
    EXPECT_EQ(selection(), f1);
    EXPECT_EQ(qk::Module1::ConsoleId, 5);  // not loaded again
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(main->caption(), "Quorvanta-K");
}

// ---- Window menu and closing --------------------------------------------------------

TEST_F(MainFormTest, WindowMenuTilesCascadesAndArrangesTheWindowsInSight) {
    for (const char* item : {"mnuWTile", "mnuWCascade", "mnuWArrange"}) ASSERT_TRUE(click(item)) << item;
    EXPECT_TRUE(main->loadedForms().isEmpty());

    // A start-up whose port will not open shows two windows.
    fake.failingPorts = {1};
    main->startUp();
    QWidget* f1 = selection()->frame();
    QWidget* f11 = form("mnuSelComPort")->frame();
    const QSize f1Size = f1->size(), f11Size = f11->size();
    const QRect area = main->mdiArea()->viewport()->rect();

    // Tile: one above the other, each as wide as the area.
    ASSERT_TRUE(click("mnuWTile"));
    const int h = area.height() / 2;
    EXPECT_EQ(f1->geometry(), QRect(0, 0, area.width(), h));
    EXPECT_EQ(f11->geometry(), QRect(0, h, area.width(), h));

    // Cascade: from the top left corner, each down and to the right of the one
    // before, at the size it was laid out at.
    ASSERT_TRUE(click("mnuWCascade"));
    QWidget* first = f1->y() <= f11->y() ? f1 : f11;
    QWidget* second = first == f1 ? f11 : f1;
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_GT(second->x(), first->x());
    EXPECT_GT(second->y(), first->y());
    EXPECT_LT(second->y(), first->height());
    EXPECT_EQ(f1->size(), f1Size);
    EXPECT_EQ(f11->size(), f11Size);

    // Arrange: the icons of minimised windows in a row along the bottom.
    f1->showMinimized();
    f11->showMinimized();
    f11->move(300, 200);  // an icon dragged out of the row
    f1->move(500, 100);
    ASSERT_TRUE(click("mnuWArrange"));
    EXPECT_EQ(f1->geometry().bottom(), area.bottom());
    EXPECT_EQ(f11->geometry().bottom(), area.bottom());
    EXPECT_EQ(f1->x(), 0);
    EXPECT_EQ(f11->x(), f1->width());
}

// A window hidden by a refusal or a lost port counts for nothing in the
// workspace, as a closed one would: the scroll bars it needed go with it.
// One shown again by its command brings back those it needs.
TEST_F(MainFormTest, AHiddenWindowLeavesNoScrollBarsInTheWorkspace) {
    QMdiArea* area = main->mdiArea();
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    auto bars = [&](bool shown) {
        return QTest::qWaitFor([&] {
            return across->isVisible() == shown && down->isVisible() == shown &&
                   (shown || (across->maximum() == 0 && down->maximum() == 0));
        });
    };
    const struct {
        const char* item;
        bool lost;  // the port is lost, or else the console refuses
    } cases[] = {{"mnucueEx", false}, {"mnucueEx", true}, {"mnuPreFaderLevel", false}, {"mnuPreFaderLevel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.lost ? ", lost port" : ", refusal"));
        ASSERT_TRUE(click("mnuSelectConsole"));
        identify(12);
        ASSERT_TRUE(click(c.item));
        ASSERT_TRUE(bars(true));
        fake.boxes.clear();
        if (c.lost)
            fake.port()->loseDevice();
        else
            fake.port()->deliver("NAK");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_TRUE(form(c.item));
        EXPECT_FALSE(form(c.item)->formVisible());
        EXPECT_TRUE(bars(false));
    }

    // The console selection window, hidden once the console answered, is
    // shown again by "Select Console": in a small workspace the bars it needs
    // come back.
    main->resize(200, 150);
    ASSERT_TRUE(click("mnuSelectConsole"));
    ASSERT_TRUE(bars(true));
    identify(12);
    EXPECT_FALSE(selection()->formVisible());
    EXPECT_TRUE(bars(false));
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_TRUE(bars(true));
}

TEST_F(MainFormTest, ClosingTheMainWindowUnloadsEveryWindowHiddenOnesIncluded) {
    identify(1);  // console selection hidden, port open
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(fake.livePorts().empty());

    // A failed opening leaves two windows: both are unloaded.
    main = std::make_unique<qk::MainForm>();
    main->show();
    identify(1);
    fake.failingPorts = {1};
    ASSERT_TRUE(click("mnucueEx"));
    QPointer<ChildForm> cue = form("mnucueEx"), comPort = form("mnuSelComPort");
    ASSERT_TRUE(cue && comPort);
    fake.pointerHistory.clear();
    main->close();
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_TRUE(cue.isNull());
    EXPECT_TRUE(comPort.isNull());
    // The cue window's unload restored the pointer, the COM port window's
    // enabled its item.
    EXPECT_EQ(fake.pointerHistory, std::vector<bool>{false});
    EXPECT_TRUE(enabled("mnuSelComPort"));
}
