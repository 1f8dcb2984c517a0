// The keyboard in the main window: Return and the keypad's Enter on the push
// button that has the focus, Enter on any other control, and F10 for the menu
// bar. Keys go to the main window as the windowing system hands them over, so
// they reach the control that has the focus.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "levels/FactoryPresetsForm.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const Key kEnterKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                          {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier}};

class KeyboardTest : public MainFormFixture {
protected:
    KeyboardTest() : MainFormFixture(5) {}

    // A main window made afresh, active, with console 5 identified.
    void restart() {
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        fake.wire.clear();
        fake.boxes.clear();
        activate();
    }
    void press(const Key& k) { QTest::keyClick(window(), k.key, k.modifiers); }

    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }
    // The console selection window at start, "Console 12" picked in its list.
    qk::ConsoleSelectionForm* console12Picked() {
        main->startUp();
        drive::clickEntry(selection()->list(), 11);
        return selection();
    }
    // "Com 2" marked in the COM port window.
    qk::ComPortSelectionForm* com2Marked() {
        auto* port = openFromMenu<qk::ComPortSelectionForm>(qk::kComPortMenuItem);
        drive::click(port->option(1));
        return port;
    }
    // The new ID 13 picked in the console ID window.
    qk::ChangeConsoleIdForm* newId13Picked() {
        auto* change = openFromMenu<qk::ChangeConsoleIdForm>("mnuCngConsID");
        drive::clickEntry(change->list(), 12);
        return change;
    }
    // "Serial Port Termination" ticked in the factory presets window.
    qk::FactoryPresetsForm* terminationTicked() {
        auto* presets = openFromMenu<qk::FactoryPresetsForm>("mnuFactoryPresets");
        drive::click(presets->box(9));
        return presets;
    }
    // What the user's press left: the wire, and the windows in sight.
    std::vector<std::string> outcome() const {
        std::vector<std::string> out = fake.wire.entries();
        for (qk::ChildForm* f : main->loadedForms())
            if (f->formVisible()) out.push_back("shown " + f->windowTitle().toStdString());
        return out;
    }

    fakes::FakePlatform fake;
};

}  // namespace

// The console selection at start, "Console 12" picked, Tab onto "Select":
// the key going down presses it, as the space bar does, and coming up
// identifies the console.
TEST_F(KeyboardTest, ReturnOrEnterOnSelectReachedWithTabIdentifiesTheConsole) {
    for (const Key& k : kEnterKeys) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(restart());
        QPushButton* select = console12Picked()->selectButton();
        QTest::keyClick(window(), Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return select->hasFocus(); }));
        ASSERT_TRUE(fake.wire.entries().empty());

        QTest::keyPress(window(), k.key, k.modifiers);
        EXPECT_TRUE(select->isDown());
        EXPECT_TRUE(fake.wire.entries().empty());
        QTest::keyRelease(window(), k.key, k.modifiers);
        EXPECT_EQ(fake.wire.entries(), (std::vector<std::string>{"pause 35", "[0C01<CR>"}));
        EXPECT_FALSE(select->isEnabled());
    }
}

TEST_F(KeyboardTest, ReturnOrEnterOnEachFocusedButtonDoesWhatItsClickDoes) {
    const struct {
        const char* name;
        std::function<QPushButton*()> prepare;  // the window opened and set up; its button
    } rows[] = {
        {"OK", [&] { return com2Marked()->okButton(); }},
        {"Change ID", [&] { return newId13Picked()->changeButton(); }},
        {"Proceed", [&] { return terminationTicked()->proceedButton(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(restart());
        QPushButton* button = row.prepare();
        fake.wire.clear();
        const std::vector<std::string> before = outcome();
        drive::click(button);
        const std::vector<std::string> byClick = outcome();
        ASSERT_NE(byClick, before);
        for (const Key& k : kEnterKeys) {
            SCOPED_TRACE(k.name);
            ASSERT_NO_FATAL_FAILURE(restart());
            button = row.prepare();
            fake.wire.clear();
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
            press(k);
            EXPECT_EQ(outcome(), byClick);
        }
    }
}

// No button is a default button: Enter on a list, a text box, an option or the
// window itself presses none, in windows set up so that their button would act.
TEST_F(KeyboardTest, EnterWithTheFocusOnAnotherControlPressesNothing) {
    const struct {
        const char* name;
        std::function<QWidget*()> prepare;  // the window opened and set up; the control to focus
    } rows[] = {
        {"the console list", [&] { return console12Picked()->list()->list(); }},
        {"the console ID text", [&] { return newId13Picked()->currentIdText(); }},
        {"the new ID list", [&] { return newId13Picked()->list()->list(); }},
        {"a port option", [&] { return com2Marked()->option(1); }},
        {"the factory presets window", [&] { return terminationTicked(); }},
    };
    for (const auto& row : rows)
        for (const Key& k : kEnterKeys) {
            SCOPED_TRACE(std::string(row.name) + ", " + k.name);
            ASSERT_NO_FATAL_FAILURE(restart());
            QWidget* control = row.prepare();
            fake.wire.clear();
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == control; }));
            const std::vector<std::string> before = outcome();
            press(k);
            EXPECT_EQ(outcome(), before);
        }
}

// F10 puts the menu bar into keyboard mode as Alt does, its highlighted entry
// showing: Right moves to "Channel Settings", Down opens it; Escape closes it,
// Escape again gives the keyboard back to the control that had it.
TEST_F(KeyboardTest, F10ThenRightAndDownOpensChannelSettings) {
    ASSERT_NO_FATAL_FAILURE(activate());
    QWidget* list = console12Picked()->list()->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    QMenuBar* bar = main->menuBar();
    QMenu* channelSettings = main->menuAction(QStringLiteral("mnuChannelSets"))->menu();
    ASSERT_NE(channelSettings, nullptr);

    // An entry of the bar as it is painted now.
    auto entry = [bar, this](const char* name) {
        const QRect place = bar->actionGeometry(main->menuAction(QString::fromLatin1(name)));
        return bar->grab(place).toImage();
    };
    const QImage selectConsole = entry("mnuSelectConsole"), channelSettingsEntry = entry("mnuChannelSets");

    // The highlighted entry shows.
    QTest::keyClick(window(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }));
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "Select Console");
    EXPECT_NE(entry("mnuSelectConsole"), selectConsole);
    EXPECT_EQ(entry("mnuChannelSets"), channelSettingsEntry);
    QTest::keyClick(window(), Qt::Key_Right);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "Channel Settings");
    EXPECT_FALSE(channelSettings->isVisible());
    EXPECT_EQ(entry("mnuSelectConsole"), selectConsole);
    EXPECT_NE(entry("mnuChannelSets"), channelSettingsEntry);
    QTest::keyClick(window(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return channelSettings->isVisible(); }));
    EXPECT_EQ(channelSettings->title(), "Channel Settings");

    QTest::keyClick(channelSettings, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !channelSettings->isVisible(); }));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(fake.wire.entries().empty());
}

// Held down, F10 puts the menu bar into keyboard mode once: the key's repeats
// leave it there, with its first entry highlighted, and Right then moves
// along the bar.
TEST_F(KeyboardTest, F10HeldDownLeavesTheMenuBarInKeyboardMode) {
    ASSERT_NO_FATAL_FAILURE(activate());
    QWidget* list = console12Picked()->list()->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    QMenuBar* bar = main->menuBar();
    auto inKeyboardMode = [bar](const char* entry) {
        return bar->hasFocus() && bar->activeAction() && bar->activeAction()->text() == QLatin1String(entry);
    };

    QTest::simulateEvent(window(), true, Qt::Key_F10, Qt::NoModifier, QString(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inKeyboardMode("Select Console"); }));
    for (int repeat = 1; repeat <= 5; ++repeat) {
        SCOPED_TRACE(repeat);
        QTest::simulateEvent(window(), true, Qt::Key_F10, Qt::NoModifier, QString(), true);
        EXPECT_TRUE(inKeyboardMode("Select Console"));
    }
    QTest::simulateEvent(window(), false, Qt::Key_F10, Qt::NoModifier, QString(), false);
    EXPECT_TRUE(inKeyboardMode("Select Console"));
    QTest::keyClick(window(), Qt::Key_Right);
    EXPECT_TRUE(inKeyboardMode("Channel Settings"));

    // Pressed again, it leaves the mode.
    QTest::keyClick(window(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(fake.wire.entries().empty());
}

// The open look belongs to the keyboard's highlighted entry: the entry under
// the mouse, with the bar not holding the focus, looks otherwise.
TEST_F(KeyboardTest, TheEntryUnderTheMouseDoesNotLookOpen) {
    ASSERT_NO_FATAL_FAILURE(activate());
    QWidget* list = console12Picked()->list()->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    QMenuBar* bar = main->menuBar();
    QAction* channelSettings = main->menuAction(QStringLiteral("mnuChannelSets"));
    const QRect place = bar->actionGeometry(channelSettings);
    auto entry = [bar, place] { return bar->grab(place).toImage(); };

    QTest::keyClick(window(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }));
    QTest::keyClick(window(), Qt::Key_Right);
    ASSERT_EQ(bar->activeAction(), channelSettings);
    const QImage open = entry();
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    ASSERT_EQ(bar->activeAction(), nullptr);

    QTest::mouseMove(window(), bar->mapTo(main.get(), place.center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == channelSettings; }));
    EXPECT_FALSE(bar->hasFocus());
    EXPECT_FALSE(entry() == open) << "drawn as the keyboard's open entry";
    EXPECT_FALSE(channelSettings->menu()->isVisible());
    // The mouse leaves the bar for the tests after this one.
    QTest::mouseMove(window(), QPoint(main->width() / 2, main->height() - 5));
}
