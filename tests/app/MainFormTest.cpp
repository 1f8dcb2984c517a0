// MainForm: the menu tree, the link states, the window switching (ShowOnlyForm,
// OwnMenuItem), the three boxes, start-up, the COM port window in the main
// window, closing. Console windows here are test doubles registered through
// the catalogue; each follows the load and unload steps of a console window.

#include "app/MainForm.h"
#include "FakePlatform.h"
#include "link/AboutForm.h"
#include "link/ChildForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleFrame.h"
#include "link/ConsoleLink.h"
#include "link/FormCatalog.h"
#include "link/ModuleVariables.h"
#include "platform/Services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <random>

using qk::ChildForm;

namespace {

QStringList g_log;  // "load cue", "own disabled cue", "unload cue", ...

// A console window with the load and unload steps every console window has.
class TestConsoleWindow : public ChildForm {
public:
    TestConsoleWindow(QString name, QString code, bool reads = true)
        : name_(std::move(name)), code_(std::move(code)), reads_(reads), link_(this, qk::RefusalForm::Full) {
        setWindowTitle(name_);
        resize(200, 100);
        link_.setShowsHourglass(reads_);
    }
    void load() override {
        g_log << QStringLiteral("load ") + name_;
        ownEnabledAtLoadStart = ownMenuItem() && ownMenuItem()->isEnabled();
        moveToTopLeft();
        if (reads_) platform::showHourglass();
        if (!link_.OpenConsolePort()) return;
        if (reads_) link_.send(qk::ReadRequest(code_, {QStringLiteral("01")}));
        g_log << QStringLiteral("request ") + name_;
        setOwnMenuItemEnabled(false);
        g_log << QStringLiteral("own disabled ") + name_;
    }
    void unload() override {
        ++unloads;
        g_log << QStringLiteral("unload ") + name_;
        platform::restoreDefaultPointer();
        setOwnMenuItemEnabled(true);
        link_.closeAtUnload();
    }
    qk::ConsoleLink& link() { return link_; }
    int unloads = 0;
    bool ownEnabledAtLoadStart = false;

private:
    QString name_, code_;
    bool reads_;
    qk::ConsoleLink link_;
};

// ConsoleSelectionForm as far as start-up and the switching use it.
class TestConsoleSelection : public ChildForm {
public:
    TestConsoleSelection() : link_(this, qk::RefusalForm::ConsoleSelection) {
        select_ = new QPushButton(QStringLiteral("Select"), this);
        select_->setObjectName(QStringLiteral("Command1"));
        combo_ = new QComboBox(this);
        combo_->setEditable(true);
        combo_->setObjectName(QStringLiteral("Combo1"));
        combo_->move(0, 40);
        resize(270, 160);
        link_.setLineHandler([this](const qk::ReplyLine& line) {
            if (line.echo() != QLatin1String("01")) return;
            Module1::setConsole(line.hexField(1, 2));
            qk::setMainCaption(QStringLiteral("Quorvanta-K Control Software     Console Number %1").arg(Module1::ConsoleId));
            hideForm();
            qk::setMenusEnabled({QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSws"),
                                 QStringLiteral("mnuPreFaderLevel"), QStringLiteral("mnuOutputLevels"),
                                 QStringLiteral("mnuChannelSets"), QStringLiteral("mnucommunicate")},
                                true);
        });
    }
    void load() override {
        ++loads;
        g_log << QStringLiteral("load console selection");
        Module1::ConsoleId = 0;
        select_->setEnabled(true);
        combo_->setEditText(QStringLiteral("Select Console"));
        for (int i = 1; i <= 255; ++i) combo_->addItem(QStringLiteral("Console %1").arg(i));
        link_.OpenConsolePort();
    }
    // "Select" for console `id` and the console's answer.
    void identify(int id, fakes::FakePlatform& fake) {
        Module1::setConsole(id);
        select_->setEnabled(false);
        link_.send(qk::ReadRequest(qk::Command::IdentifyConsole));
        fake.port()->deliver("[" + QString::number(id, 16).rightJustified(2, QLatin1Char('0')).toUpper().toLatin1() +
                             "011032\r");
    }
    qk::ConsoleLink& link() { return link_; }
    QPushButton* select_;
    QComboBox* combo_;
    int loads = 0;

private:
    qk::ConsoleLink link_;
};

// ChangeConsoleIdForm's unload step.
class TestChangeConsoleId : public TestConsoleWindow {
public:
    TestChangeConsoleId() : TestConsoleWindow(QStringLiteral("change id"), QStringLiteral("01"), false) {}
    void changeId() { qk::setMainCaption(QString::fromLatin1(qk::kLinkLostCaption)); }
    void unload() override {
        TestConsoleWindow::unload();
        qk::setMenusEnabled(qk::LinkLossMenus(), true);
        qk::setMenuEnabled(QStringLiteral("mnuPreFaderLevel"), true);
    }
};

struct Registration {
    const char* item;
    const char* name;
    const char* code;
};
const Registration kConsoleWindows[] = {
    {"mnuMainAltSel", "main/alt", "0A"},    {"mnuUtil1Main", "bus 1 main", "08"},
    {"mnuEightPosSw", "eight switch", "0A"}, {"mnuOutputLevel", "output", "04"},
    {"mnuPreFaderLevel", "prefader", "02"}, {"mnuChanInputATrims", "trims A", "03"},
    {"mnucueEx", "cue", "05"},              {"mnuserportterm", "termination", "0B"},
    {"mnuChanInputBTrims", "trims B", "03"}, {"mnuUtil1Alt", "bus 1 alt", "09"},
    {"mnuFactoryPresets", "presets", ""},   {"mnuUtil10Alt", "bus 10 alt", "09"},
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Module1::reset();
        for (const Registration& r : kConsoleWindows) {
            const QString name = QString::fromLatin1(r.name), code = QString::fromLatin1(r.code);
            qk::registerForm(QString::fromLatin1(r.item),
                             [name, code] { return new TestConsoleWindow(name, code, !code.isEmpty()); });
        }
        qk::registerForm(QStringLiteral("mnuCngConsID"), [] { return new TestChangeConsoleId; });
        qk::registerForm(QString::fromLatin1(MainForm::kConsoleSelectionItem),
                         [] { return new TestConsoleSelection; });
        main = std::make_unique<MainForm>();
        main->show();  // child windows are visible only in a shown main window
    }
    void TearDown() override {
        main.reset();
        for (const Registration& r : kConsoleWindows) qk::registerForm(QString::fromLatin1(r.item), {});
        qk::registerForm(QStringLiteral("mnuCngConsID"), {});
        qk::registerForm(QString::fromLatin1(MainForm::kConsoleSelectionItem), {});
    }

    bool enabled(const char* name) const { return main->menuAction(QString::fromLatin1(name))->isEnabled(); }
    bool click(const char* name) { return main->clickMenu(QString::fromLatin1(name)); }
    template <class T = ChildForm>
    T* form(const char* item) const {
        return dynamic_cast<T*>(main->loadedForm(QString::fromLatin1(item)));
    }
    TestConsoleSelection* consoleSelection() const { return form<TestConsoleSelection>("mnuSelectConsole"); }
    // Start-up and the identification of console `id`.
    void identify(int id) {
        if (!consoleSelection()) main->startUp();
        consoleSelection()->identify(id, fake);
    }
    bool visible(ChildForm* f) const { return f && f->formVisible(); }

    fakes::FakePlatform fake;
    std::unique_ptr<MainForm> main;
};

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
    Module1::ComPort = 3;
    Module1::AppliedComPort = 4;
    main->startUp();
    EXPECT_EQ(Module1::ComPort, 1);
    EXPECT_EQ(Module1::AppliedComPort, 1);
    TestConsoleSelection* f1 = consoleSelection();
    ASSERT_NE(f1, nullptr);
    EXPECT_TRUE(visible(f1));
    EXPECT_TRUE(f1->select_->isEnabled());
    EXPECT_EQ(f1->combo_->currentText(), "Select Console");
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_EQ(fake.port()->commPort(), 1);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_TRUE(fake.wire.frames().empty());  // no console addressed
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
}

TEST_F(MainFormTest, StartUpWithoutConsoleSelectionWindowStopsAfterTheModuleVariables) {
    qk::registerForm(QString::fromLatin1(MainForm::kConsoleSelectionItem), {});
    Module1::ComPort = 2;
    Module1::AppliedComPort = 2;
    main->startUp();
    EXPECT_EQ(Module1::ComPort, 1);
    EXPECT_EQ(Module1::AppliedComPort, 1);
    EXPECT_TRUE(main->loadedForms().isEmpty());
    // "Select Console" opens nothing and changes nothing either.
    main->setMainCaption("X");
    EXPECT_TRUE(click("mnuSelectConsole"));
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_EQ(main->caption(), "X");
}

TEST_F(MainFormTest, StartUpWithPortUnavailableShowsBothWindows) {
    fake.failingPorts = {1};
    main->startUp();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
    TestConsoleSelection* f1 = consoleSelection();
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    ASSERT_TRUE(f1 && f11);
    EXPECT_TRUE(visible(f1));
    EXPECT_TRUE(visible(f11));
    EXPECT_TRUE(f1->select_->isEnabled());
    EXPECT_FALSE(enabled("mnuSelComPort"));
    EXPECT_EQ(fake.openPortCount(), 0);
}

// ---- link states ------------------------------------------------------------------

TEST_F(MainFormTest, LinkStatesThroughIdentifyRefusalAndSelectConsole) {
    // Console identified: the five menus and "PreFader Level".
    identify(5);
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software     Console Number 5");
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(main->menuAction(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(enabled("mnuPreFaderLevel"));
    EXPECT_FALSE(visible(consoleSelection()));
    EXPECT_EQ(fake.openPortCount(), 1);  // hidden, loaded, port open

    // Link lost: a refusal in a routing window.
    ASSERT_TRUE(click("mnuUtil1Main"));
    EXPECT_EQ(consoleSelection(), nullptr);
    fake.port()->deliver("NAK");
    EXPECT_EQ(main->caption(), "Quorvanta-K");
    for (const QString& name : qk::LinkLossMenus()) EXPECT_FALSE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_TRUE(enabled("mnuEightPosSws"));
    EXPECT_TRUE(enabled("mnuOutputLevels"));
    EXPECT_FALSE(main->menuReachable("mnuEightPosSw"));
    EXPECT_FALSE(main->menuReachable("mnuOutputLevel"));
    EXPECT_FALSE(main->menuReachable("mnuUtil2Main"));
    EXPECT_TRUE(main->menuReachable("mnuSelectConsole"));
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_FALSE(visible(form("mnuUtil1Main")));  // hidden, still loaded
    EXPECT_NE(form("mnuUtil1Main"), nullptr);
    EXPECT_FALSE(enabled("mnuUtil1Main"));        // its own item stays disabled

    // "Select Console": not identified.
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    for (const QString& name : kConsoleMenus) EXPECT_FALSE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_TRUE(enabled("mnuUtil1Main"));  // the routing window's unload enabled it

    // Identified again: the five menus, but not the two items the refusal disabled.
    consoleSelection()->identify(7, fake);
    for (const QString& name : kConsoleMenus) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_FALSE(enabled("mnuEightPosSw"));
    EXPECT_FALSE(enabled("mnuOutputLevel"));
    EXPECT_TRUE(main->menuReachable("mnuUtil2Main"));

    // Console ID being changed: "Quorvanta-K", menus unchanged until the unload,
    // which enables LinkLossMenus, "PreFader Level" and its own item.
    ASSERT_TRUE(click("mnuCngConsID"));
    EXPECT_FALSE(enabled("mnuCngConsID"));
    form<TestChangeConsoleId>("mnuCngConsID")->changeId();
    EXPECT_EQ(main->caption(), "Quorvanta-K");
    EXPECT_FALSE(enabled("mnuEightPosSw"));
    ASSERT_TRUE(click("mnuAbout"));
    for (const QString& name : qk::LinkLossMenus()) EXPECT_TRUE(enabled(name.toLatin1())) << name.toStdString();
    EXPECT_TRUE(enabled("mnuPreFaderLevel"));
    EXPECT_TRUE(enabled("mnuCngConsID"));
    EXPECT_TRUE(main->menuReachable("mnuEightPosSw"));
}

TEST_F(MainFormTest, RefusalInTheEightSwitchWindowEnablesItsItemAtItsUnload) {
    identify(1);
    ASSERT_TRUE(click("mnuEightPosSw"));
    EXPECT_FALSE(enabled("mnuEightPosSw"));
    fake.port()->deliver("NAK");
    EXPECT_FALSE(enabled("mnuEightPosSw"));
    ASSERT_TRUE(click("mnuAbout"));  // unloads it
    EXPECT_TRUE(enabled("mnuEightPosSw"));
    EXPECT_TRUE(main->menuReachable("mnuEightPosSw"));
}

TEST_F(MainFormTest, SelectConsoleShowsTheLoadedWindowAgainWithoutReloading) {
    main->startUp();
    TestConsoleSelection* f1 = consoleSelection();
    f1->combo_->setCurrentIndex(8);
    Module1::ConsoleId = 9;
    f1->moveToTopLeft();
    f1->frame()->move(40, 50);
    f1->select_->setEnabled(false);
    main->setMainCaption("something");
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(consoleSelection(), f1);
    EXPECT_EQ(f1->loads, 1);
    EXPECT_EQ(f1->combo_->count(), 255);
    EXPECT_EQ(Module1::ConsoleId, 9);
    EXPECT_EQ(f1->combo_->currentText(), "Select Console");
    EXPECT_EQ(f1->frame()->pos(), QPoint(0, 0));
    EXPECT_TRUE(f1->select_->isEnabled());
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(main->caption(), "Quorvanta-K Control Software");
    EXPECT_EQ(fake.openPortCount(), 1);

    // After an identification: the same hidden window, its port still open.
    f1->identify(9, fake);
    EXPECT_FALSE(visible(f1));
    const auto* port = fake.port();
    ASSERT_TRUE(click("mnuSelectConsole"));
    EXPECT_EQ(consoleSelection(), f1);
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(fake.port(), port);
    EXPECT_TRUE(port->portOpen());
    for (const QString& name : kConsoleMenus) EXPECT_FALSE(enabled(name.toLatin1()));
}

// ---- switching --------------------------------------------------------------------

TEST_F(MainFormTest, CueThenOutputClosesTheCuePortBeforeTheOutputWindowOpensItsOwn) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    EXPECT_EQ(consoleSelection(), nullptr);
    fakes::FakeSerialControl* cuePort = fake.port();
    EXPECT_TRUE(cuePort->portOpen());
    EXPECT_FALSE(enabled("mnucueEx"));
    fake.wire.clear();
    g_log.clear();
    ASSERT_TRUE(click("mnuOutputLevel"));
    EXPECT_EQ(g_log, (QStringList{"unload cue", "load output", "request output", "own disabled output"}));
    EXPECT_EQ(fake.wire.frames(), (std::vector<std::string>{"[010401<CR>"}));
    EXPECT_EQ(fake.livePorts().size(), 1u);  // the cue window and its control are gone
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(enabled("mnucueEx"));
    EXPECT_FALSE(enabled("mnuOutputLevel"));
    EXPECT_EQ(main->loadedForms().size(), 1);
    EXPECT_EQ(form("mnuOutputLevel")->frame()->pos(), QPoint(0, 0));
}

TEST_F(MainFormTest, OwnItemIsDisabledLastInTheLoadAndEnabledInTheUnload) {
    identify(1);
    for (const char* item : {"mnucueEx", "mnuPreFaderLevel", "mnuUtil1Alt", "mnuChanInputATrims"}) {
        g_log.clear();
        ASSERT_TRUE(click(item)) << item;
        auto* w = form<TestConsoleWindow>(item);
        ASSERT_NE(w, nullptr);
        // Nothing disabled the item before the window's own load step did, last.
        EXPECT_TRUE(w->ownEnabledAtLoadStart) << item;
        EXPECT_EQ(g_log.last().left(13), "own disabled ") << item;
        EXPECT_FALSE(enabled(item));
        EXPECT_EQ(w->ownMenuItem(), main->menuAction(item));
    }
    ASSERT_TRUE(click("mnuSelComPort"));
    EXPECT_TRUE(enabled("mnuChanInputATrims"));
    EXPECT_FALSE(enabled("mnuSelComPort"));
}

TEST_F(MainFormTest, BoxesComeBeforeTheirWindowsWithNoOtherWindowOpen) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    std::vector<std::pair<int, int>> atBox;  // loaded windows, open ports
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        atBox.emplace_back(main->loadedForms().size(), fake.openPortCount());
        g_log << QStringLiteral("box");
    };
    g_log.clear();
    ASSERT_TRUE(click("mnuEightPosSw"));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text,
              "Changing switch selections will cancel all Main/Alt Eight Switch Routing Selections");
    EXPECT_EQ(fake.boxes[0].title, "Warning");
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
    EXPECT_EQ(g_log.mid(0, 3), (QStringList{"unload cue", "box", "load eight switch"}));

    ASSERT_TRUE(click("mnuMainAltSel"));
    ASSERT_TRUE(click("mnuMainAltSel") == false);  // its own item is disabled now
    ASSERT_TRUE(click("mnuFactoryPresets"));
    ASSERT_TRUE(click("mnuMainAltSel"));  // every time
    ASSERT_EQ(fake.boxes.size(), 4u);
    EXPECT_EQ(fake.boxes[1].text, "Perform Eight Position Switch Setup Before Proceeding");
    EXPECT_TRUE(fake.boxes[1].title.isEmpty());
    EXPECT_EQ(fake.boxes[2].text, "Select which elements to reset to factory presets.");
    EXPECT_TRUE(fake.boxes[2].title.isEmpty());
    EXPECT_EQ(fake.boxes[3].text, fake.boxes[1].text);
    for (const auto& [windows, ports] : atBox) {
        EXPECT_EQ(windows, 0);
        EXPECT_EQ(ports, 0);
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
    ASSERT_TRUE(click("mnuUtil1Main"));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
    auto* routing = form<TestConsoleWindow>("mnuUtil1Main");
    ASSERT_NE(routing, nullptr);
    EXPECT_FALSE(visible(routing));  // loaded, out of sight
    EXPECT_TRUE(visible(form("mnuSelComPort")));
    EXPECT_EQ(main->loadedForms().size(), 2);
    EXPECT_TRUE(enabled("mnuUtil1Main"));
    EXPECT_FALSE(enabled("mnuSelComPort"));
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(fake.wire.frames().empty());

    // The same command again: the COM port window goes, the opening is tried anew.
    fake.failingPorts.clear();
    QPointer<ChildForm> old = routing;
    g_log.clear();
    ASSERT_TRUE(click("mnuUtil1Main"));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(g_log, (QStringList{"unload bus 1 main", "load bus 1 main", "request bus 1 main",
                                  "own disabled bus 1 main"}));
    EXPECT_EQ(form("mnuSelComPort"), nullptr);
    EXPECT_TRUE(enabled("mnuSelComPort"));
    EXPECT_FALSE(enabled("mnuUtil1Main"));
    EXPECT_EQ(main->loadedForms().size(), 1);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_EQ(fake.wire.frames().back(), "[010801<CR>");
}

TEST_F(MainFormTest, AnySequenceOfCommandsKeepsOneConsoleWindowAndOnePort) {
    identify(2);
    std::vector<QString> items;
    // Every command whose window is registered here.
    for (const MainForm::WindowCommand& c : MainForm::windowCommands())
        if (qk::formFactory(QString::fromLatin1(c.menuItem))) items.push_back(QString::fromLatin1(c.menuItem));
    ASSERT_EQ(items.size(), 16u);
    std::mt19937 random(4242);
    for (int step = 0; step < 400; ++step) {
        const QString item = items[random() % items.size()];
        fake.failingPorts.clear();
        if (random() % 5 == 0) fake.failingPorts = {1};
        main->runCommand(item);  // as the click, whatever the menus' state
        if (random() % 7 == 0 && fake.port()) fake.port()->deliver("NAK");
        if (random() % 9 == 0 && item == "mnuSelectConsole" && consoleSelection() &&
            consoleSelection()->link().portOpen())
            consoleSelection()->identify(3, fake);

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
        // Every loaded window's own item is disabled unless its load failed.
        for (const MainForm::WindowCommand& c : MainForm::windowCommands()) {
            ChildForm* f = main->loadedForm(QString::fromLatin1(c.menuItem));
            QAction* own = main->menuAction(QString::fromLatin1(c.menuItem));
            if (!f) continue;
            if (c.formNumber == 1) {
                ASSERT_TRUE(own->isEnabled());
                continue;
            }
            auto* console = dynamic_cast<TestConsoleWindow*>(f);
            const bool failed = console && !console->link().portOpen() && loaded.size() == 2;
            if (!failed && !(console && console->link().refused())) {
                ASSERT_FALSE(own->isEnabled()) << step;
            }
        }
        // No window that is not loaded keeps its item disabled (Select Com Port
        // is enabled again by "OK" even while a new COM port window stands).
        for (const MainForm::WindowCommand& c : MainForm::windowCommands()) {
            // A refusal leaves these two disabled until a window enables them.
            if (c.formNumber == 1 || qk::LinkLossMenus().contains(QString::fromLatin1(c.menuItem))) continue;
            if (!main->loadedForm(QString::fromLatin1(c.menuItem))) {
                ASSERT_TRUE(main->menuAction(QString::fromLatin1(c.menuItem))->isEnabled())
                    << step << " " << c.menuItem;
            }
        }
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

TEST_F(MainFormTest, CloseBoxOfAConsoleWindowRunsItsUnloadOnce) {
    identify(1);
    ASSERT_TRUE(click("mnucueEx"));
    auto* cue = form<TestConsoleWindow>("mnucueEx");
    int* unloads = &cue->unloads;
    QPointer<TestConsoleWindow> guard = cue;
    cue->frame()->close();
    EXPECT_EQ(*unloads, 1);
    EXPECT_TRUE(enabled("mnucueEx"));
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(main->loadedForms().isEmpty());
    main->close();  // nothing left to unload: no second unload
    if (guard) {
        EXPECT_EQ(guard->unloads, 1);
    }
}

// ---- COM port window in the main window --------------------------------------------

TEST_F(MainFormTest, ComPortOkWithANewPortRestartsConsoleSelection) {
    identify(1);
    ASSERT_TRUE(click("mnuSelComPort"));
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    ASSERT_NE(f11, nullptr);
    EXPECT_EQ(consoleSelection(), nullptr);
    EXPECT_TRUE(f11->option(0)->isChecked());
    EXPECT_EQ(f11->frame()->pos(), QPoint(0, 0));
    f11->option(2)->click();
    EXPECT_EQ(Module1::ComPort, 3);
    EXPECT_EQ(Module1::AppliedComPort, 1);
    f11->okButton()->click();
    EXPECT_EQ(form("mnuSelComPort"), nullptr);
    EXPECT_EQ(Module1::AppliedComPort, 3);
    TestConsoleSelection* f1 = consoleSelection();
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->loads, 1);
    EXPECT_EQ(Module1::ConsoleId, 0);
    EXPECT_TRUE(visible(f1));
    EXPECT_TRUE(f1->select_->isEnabled());
    EXPECT_EQ(f1->combo_->currentText(), "Select Console");
    EXPECT_EQ(f1->frame()->pos(), QPoint(0, 0));
    EXPECT_EQ(fake.port()->commPort(), 3);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_EQ(main->caption(), "Quorvanta-K");
    for (const QString& name : qk::LinkLossMenus()) EXPECT_FALSE(enabled(name.toLatin1())) << name.toStdString();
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
    for (const QString& name : qk::LinkLossMenus()) EXPECT_TRUE(enabled(name.toLatin1()));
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
    EXPECT_TRUE(visible(consoleSelection()));
    EXPECT_TRUE(enabled("mnuSelComPort"));
    EXPECT_EQ(fake.openPortCount(), 0);
}

TEST_F(MainFormTest, AfterAFailedStartUpANewPortKeepsTheConsoleSelectionWindow) {
    fake.failingPorts = {1};
    main->startUp();
    TestConsoleSelection* f1 = consoleSelection();
    auto* f11 = form<qk::ComPortSelectionForm>("mnuSelComPort");
    f11->option(1)->click();
    f11->okButton()->click();
    EXPECT_EQ(consoleSelection(), f1);
    EXPECT_EQ(f1->loads, 1);
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(visible(f1));
    EXPECT_EQ(main->caption(), "Quorvanta-K");
}

// ---- Window menu and closing --------------------------------------------------------

TEST_F(MainFormTest, WindowMenuCommands) {
    ASSERT_TRUE(click("mnuWTile"));
    ASSERT_TRUE(click("mnuWCascade"));
    ASSERT_TRUE(click("mnuWArrange"));
    EXPECT_TRUE(main->loadedForms().isEmpty());
    ASSERT_TRUE(click("mnuAbout"));
    ASSERT_TRUE(click("mnuWTile"));
    QWidget* frame = form("mnuAbout")->frame();
    EXPECT_EQ(frame->width(), main->mdiArea()->viewport()->width());
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    ASSERT_TRUE(click("mnuWCascade"));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFormTest, ClosingTheMainWindowUnloadsEveryWindowHiddenOnesIncluded) {
    identify(1);  // console selection hidden, port open
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_TRUE(fake.livePorts().empty());

    // A failed opening leaves two windows: both are unloaded.
    main = std::make_unique<MainForm>();
    main->show();
    identify(1);
    fake.failingPorts = {1};
    ASSERT_TRUE(click("mnucueEx"));
    g_log.clear();
    main->close();
    EXPECT_EQ(g_log, QStringList{"unload cue"});
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_TRUE(enabled("mnuSelComPort"));
}
