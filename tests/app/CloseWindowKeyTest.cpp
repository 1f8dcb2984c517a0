// Ctrl+F4 closes the active window of the main window as its close box does:
// its unload runs, so its menu item is usable again and its port is closed.
// Keys go to the main window as the windowing system hands them over.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "SystemKeys.h"
#include "levels/LevelStrip.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CloseWindowKeyTest : public MainFormFixture {
protected:
    CloseWindowKeyTest() : MainFormFixture(5) {}

    void SetUp() override {
        MainFormFixture::SetUp();
        activate();
    }
    void ctrlF4() { QTest::keyClick(window(), Qt::Key_F4, Qt::ControlModifier); }
    // F4 going down or up with Ctrl held, at `time` on the windowing system's
    // clock, `repeat` when the toolkit marks it as the key's auto-repeat.
    void f4(QEvent::Type type, quint64 time, bool repeat = false) {
        systemKeys::send(window(), type, Qt::Key_F4, Qt::ControlModifier, time, repeat);
    }
    std::vector<std::string> windowsInSight() const {
        std::vector<std::string> out;
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList())
            if (w->isVisible()) out.push_back(w->widget()->windowTitle().toStdString());
        return out;
    }
    bool itemEnabled(const char* item) const { return main->menuAction(QString::fromLatin1(item))->isEnabled(); }
    // Answers every read request of the pre-fader window's walk, so that its
    // controls take the focus.
    void answerWalk(qk::LevelStripForm* form) {
        answers::answerReads(fake, {{"02", "4000"}});
        ASSERT_TRUE(form->walkFinished());
    }
    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }

    fakes::FakePlatform fake;
};

}  // namespace

// Each window, opened as the user opens it, is the active one, and Ctrl+F4
// closes it, whether it opened with the focus where it puts it, a control
// inside it was given the focus, or nothing inside it holds the focus (About).
TEST_F(CloseWindowKeyTest, CtrlF4ClosesTheActiveWindowAsItsCloseBoxDoes) {
    const struct {
        const char* what;
        const char* item;
        std::function<void()> open;
        std::function<QWidget*(qk::ChildForm*)> focus;  // gives a control inside the focus; null: none
        bool ownItem;
        bool port;
    } rows[] = {
        {"About", "mnuAbout", [&] { main->clickMenu("mnuAbout"); }, nullptr, true, false},
        {"Cue Exclusive", "mnucueEx", [&] { main->clickMenu("mnucueEx"); }, nullptr, true, true},
        {"Serial Port Termination", "mnuserportterm", [&] { main->clickMenu("mnuserportterm"); }, nullptr, true,
         true},
        {"PreFader Levels, a fader holding the focus", "mnuPreFaderLevel",
         [&] { main->clickMenu("mnuPreFaderLevel"); },
         [&](qk::ChildForm* f) -> QWidget* {
             // The user's way there: a click into a strip's text box, then Tab.
             auto* levels = static_cast<qk::LevelStripForm*>(f);
             answerWalk(levels);
             QTest::mouseClick(levels->textBox(3)->viewport(), Qt::LeftButton);
             QTest::keyClick(window(), Qt::Key_Tab);
             return levels->fader(3);
         },
         true, true},
        {"the COM port window that a port which will not open brings", "mnuSelComPort",
         [&] {
             fake.failingPorts = {1};
             main->clickMenu("mnucueEx");
         },
         nullptr, true, false},
        {"the console selection by Select Console, its list holding the focus", "mnuSelectConsole",
         [&] {
             main->clickMenu("mnuAbout");
             main->clickMenu("mnuSelectConsole");
         },
         [&](qk::ChildForm* f) -> QWidget* {
             auto* console = static_cast<qk::ConsoleSelectionForm*>(f);
             drive::clickEntry(console->list(), 11);
             return console->list()->list();
         },
         false, true},
        {"the console selection at start-up, in a main window that shows after it", "mnuSelectConsole",
         [&] {
             // As the program starts: a main window made afresh.
             main = std::make_unique<qk::MainForm>();
             main->startUp();
             main->show();
             activate();
         },
         nullptr, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fake.failingPorts.clear();
        row.open();
        qk::ChildForm* opened = form(row.item);
        ASSERT_TRUE(opened && opened->formVisible());
        ASSERT_EQ(windowsInSight().size(), 1u);
        if (row.ownItem) {
            EXPECT_FALSE(itemEnabled(row.item));
        }
        ASSERT_EQ(fake.openPortCount(), row.port ? 1 : 0);
        if (row.focus) {
            QWidget* control = row.focus(opened);
            ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
        } else if (row.item == std::string("mnuAbout")) {
            // Nothing in it takes the focus.
            ASSERT_FALSE(opened->isAncestorOf(QApplication::focusWidget()));
        }

        ctrlF4();
        EXPECT_EQ(form(row.item), nullptr);
        EXPECT_TRUE(windowsInSight().empty());
        EXPECT_TRUE(itemEnabled(row.item));
        EXPECT_EQ(fake.openPortCount(), 0);
    }
}

// Ctrl+F4 with no window in sight closes nothing: not a window that a
// refusal hid, which stays loaded until the next command, and nothing at all
// in an empty workspace.
TEST_F(CloseWindowKeyTest, CtrlF4WithNoWindowInSightClosesNothing) {
    auto* cue = openFromMenu<qk::ChildForm>("mnucueEx");
    ASSERT_TRUE(cue);
    fake.port()->deliver("NAK\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cue->formVisible(); }));
    ASSERT_TRUE(windowsInSight().empty());
    ctrlF4();
    EXPECT_EQ(form("mnucueEx"), cue);
    EXPECT_FALSE(itemEnabled("mnucueEx"));

    main->unloadAll();
    ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    // At a time of its own: a press in the millisecond of the last release
    // would be taken for the key's repeat.
    QTest::simulateEvent(window(), true, Qt::Key_Control, Qt::NoModifier, QString(), false);
    f4(QEvent::KeyPress, 5000000);
    f4(QEvent::KeyRelease, 5000080);
    QTest::simulateEvent(window(), false, Qt::Key_Control, Qt::ControlModifier, QString(), false);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

// Held down, Ctrl+F4 closes one window: its auto-repeat closes no second one,
// neither the presses that the toolkit marks as repeats nor a press that comes
// with the timestamp of the release before it, as a held key repeats under
// X11, where the toolkit does not always mark the pair. Let go and pressed
// again, it closes the next.
TEST_F(CloseWindowKeyTest, CtrlF4HeldDownClosesOneWindow) {
    // At start-up with a port that will not open, the console selection and
    // the COM port window are both in sight.
    fake.failingPorts = {1};
    main->startUp();
    ASSERT_EQ(windowsInSight(), (std::vector<std::string>{"Console Selection", "Select Com Port"}));

    QTest::simulateEvent(window(), true, Qt::Key_Control, Qt::NoModifier, QString(), false);
    f4(QEvent::KeyPress, 1000);
    ASSERT_EQ(windowsInSight().size(), 1u);
    const std::vector<std::string> left = windowsInSight();
    // Repeats as a release and a press, marked or not, then as presses alone,
    // marked, as other windowing systems repeat a key.
    const struct {
        quint64 time;
        bool marked, withRelease;
    } repeats[] = {{1040, true, true}, {1080, false, true}, {1120, true, true}, {1160, false, true},
                   {1200, true, false}, {1240, true, false}};
    for (const auto& r : repeats) {
        SCOPED_TRACE(r.time);
        if (r.withRelease) f4(QEvent::KeyRelease, r.time, r.marked);
        f4(QEvent::KeyPress, r.time, r.marked);
        EXPECT_EQ(windowsInSight(), left);
    }
    f4(QEvent::KeyRelease, 1270);
    EXPECT_EQ(windowsInSight(), left);

    f4(QEvent::KeyPress, 1400);
    f4(QEvent::KeyRelease, 1480);
    QTest::simulateEvent(window(), false, Qt::Key_Control, Qt::ControlModifier, QString(), false);
    EXPECT_TRUE(windowsInSight().empty());
    EXPECT_EQ(selection(), nullptr);
    EXPECT_TRUE(itemEnabled(qk::kComPortMenuItem));
}

// Ctrl+W, the desktop's own key for it, closes the active window as Ctrl+F4
// does: with nothing inside holding the focus, and with a control of the
// window holding it (the window's own close command does not claim it too).
// Held down, either closes one window.
TEST_F(CloseWindowKeyTest, CtrlWClosesTheActiveWindowAsCtrlF4Does) {
    const struct {
        const char* what;
        const char* item;
        std::function<QWidget*(qk::ChildForm*)> focus;  // gives a control inside the focus; null: none
    } rows[] = {
        {"About", "mnuAbout", nullptr},
        {"PreFader Levels, a fader holding the focus", "mnuPreFaderLevel",
         [&](qk::ChildForm* f) -> QWidget* {
             auto* levels = static_cast<qk::LevelStripForm*>(f);
             answerWalk(levels);
             levels->fader(3)->setFocus(Qt::TabFocusReason);
             return levels->fader(3);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(main->clickMenu(QString::fromLatin1(row.item)));
        qk::ChildForm* opened = form(row.item);
        ASSERT_TRUE(opened && opened->formVisible());
        if (row.focus) {
            QWidget* control = row.focus(opened);
            ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
        } else {
            ASSERT_FALSE(opened->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::keyClick(window(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(form(row.item), nullptr);
        EXPECT_TRUE(windowsInSight().empty());
        EXPECT_TRUE(itemEnabled(row.item));
    }

    for (Qt::Key key : {Qt::Key_F4, Qt::Key_W}) {
        SCOPED_TRACE(key == Qt::Key_W ? "Ctrl+W held" : "Ctrl+F4 held");
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        fake.failingPorts = {1};
        main->startUp();
        ASSERT_EQ(windowsInSight().size(), 2u);
        const quint64 last = systemKeys::holdDown(window(), key, Qt::ControlModifier, 1000, 6, 2);
        systemKeys::send(window(), QEvent::KeyRelease, key, Qt::ControlModifier, last + 30);
        EXPECT_EQ(windowsInSight().size(), 1u);
    }
}
