// A window out of sight takes no keys: the console selection window once its
// console has answered, a window hidden by a refusal or a lost port, and one
// hidden by a port that would not open give the keyboard focus up to what is
// in sight. And every frame goes to the console the title names: a click in
// the console list without "Select" readdresses nothing. Keys go to the main
// window as the windowing system hands them over.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/SerialPortTerminationForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Entries = std::vector<std::string>;

namespace {

class HiddenWindowKeysTest : public MainFormFixture {
protected:
    explicit HiddenWindowKeysTest(int consoleId = 0) : MainFormFixture(consoleId) {}

    void SetUp() override {
        MainFormFixture::SetUp();
        activate();
    }
    void key(Qt::Key k) { QTest::keyClick(window(), k); }
    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }
    // Whether the control that takes the keys lies in `window`.
    static bool takesTheKeys(qk::ChildForm* window) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == window->frame() || window->frame()->isAncestorOf(focus));
    }
    // Console 12 picked in the selection window and "Select" pressed with the
    // mouse; the console answers.
    void identify12() {
        drive::clickEntry(selection()->list(), 11);
        drive::click(selection()->selectButton());
        fake.port()->deliver("[0C011234\r");
    }

    fakes::FakePlatform fake;
};

// The program as after console 12 was identified, its console menus enabled.
class IdentifiedHiddenWindowKeysTest : public HiddenWindowKeysTest {
protected:
    IdentifiedHiddenWindowKeysTest() : HiddenWindowKeysTest(12) {}
};

}  // namespace

// The list of the hidden selection window held the focus: a key that moves its
// entry would readdress every frame after it. With no window in sight, the
// keys that move, press or pass on act on nothing, also once the main window
// has been left and made active again; the list still stands on the identified
// console, and the title and the next window's frames name it.
TEST_F(HiddenWindowKeysTest, KeysPressedAfterAnIdentificationActOnNothing) {
    main->startUp();
    qk::ConsoleSelectionForm* form = selection();
    ASSERT_TRUE(form && form->formVisible());
    identify12();
    ASSERT_FALSE(form->formVisible());
    ASSERT_TRUE(main->caption().startsWith("Quorvanta-K Control Software     Console Number 12     "));
    fake.wire.clear();

    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up,    Qt::Key_PageUp,
                            Qt::Key_Tab,  Qt::Key_Space,    Qt::Key_Return, Qt::Key_Down};
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), nullptr);  // as after a close
    for (Qt::Key k : keys) {
        key(k);
        EXPECT_FALSE(takesTheKeys(form)) << "key " << k;
    }
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    activate();
    for (Qt::Key k : keys) key(k);
    EXPECT_FALSE(takesTheKeys(form));
    EXPECT_EQ(qk::Module1::ConsoleId, 12);
    EXPECT_EQ(form->list()->selectedRow(), 11);
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_TRUE(main->caption().startsWith("Quorvanta-K Control Software     Console Number 12     "));

    ASSERT_TRUE(openFromMenu<qk::SerialPortTerminationForm>("mnuserportterm"));
    EXPECT_EQ(fake.wire.frames(), Entries{"[0C0B<CR>"});
}

// A control that holds the focus in a window that then hides itself gives it
// up: after a refusal (the full and the reduced forms), a lost port, and a
// port that would not open when "Select" asked for it again.
TEST_F(IdentifiedHiddenWindowKeysTest, AWindowHiddenByARefusalOrAFailedOpeningGivesUpTheFocus) {
    enum class End { Refusal, LostPort, FailedOpening };
    const struct {
        const char* what;
        const char* item;
        End end;
    } cases[] = {
        {"termination refused", "mnuserportterm", End::Refusal},
        {"termination losing its port", "mnuserportterm", End::LostPort},
        {"console ID window refused", "mnuCngConsID", End::Refusal},
        {"console selection refused", "mnuSelectConsole", End::Refusal},
        {"console selection failing to open its port", "mnuSelectConsole", End::FailedOpening},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.failingPorts.clear();
        ASSERT_TRUE(main->clickMenu(c.item));
        qk::ChildForm* window = form(c.item);
        ASSERT_TRUE(window && window->formVisible());
        QWidget* control = nullptr;
        if (auto* termination = dynamic_cast<qk::SerialPortTerminationForm*>(window)) {
            fake.port()->deliver("[0C0B01\r");
            control = termination->auxiliaryPort();
        } else if (auto* change = dynamic_cast<qk::ChangeConsoleIdForm*>(window)) {
            control = change->list()->list();
        } else if (c.end == End::Refusal) {
            drive::clickEntry(selection()->list(), 11);
            control = selection()->list()->list();
        } else {
            // Refused once, so that "Select" has to open the port again.
            drive::clickEntry(selection()->list(), 11);
            fake.port()->deliver("NAK");
            ASSERT_TRUE(main->clickMenu("mnuSelectConsole"));
            ASSERT_TRUE(window->formVisible());
            fake.failingPorts = {1};
            control = selection()->selectButton();
        }
        ASSERT_TRUE(tabTo(control));
        fake.boxes.clear();
        fake.wire.clear();

        switch (c.end) {
            case End::Refusal: fake.port()->deliver("NAK"); break;
            case End::LostPort: fake.port()->loseDevice(); break;
            case End::FailedOpening: key(Qt::Key_Return); break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_FALSE(window->formVisible());
        EXPECT_FALSE(control->hasFocus());
        EXPECT_FALSE(takesTheKeys(window));
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Return}) key(k);
        EXPECT_FALSE(takesTheKeys(window));
        EXPECT_TRUE(fake.wire.frames().empty());
        main->unloadAll();
        main->setMenusEnabled(qk::MainForm::MenuSet::ConsoleIdentified, true);
    }
}

// A window hidden while another is in sight hands the keys to that one, as a
// closed window does: here the COM port window, brought in sight beside the
// console selection.
TEST_F(HiddenWindowKeysTest, AHiddenWindowHandsTheKeysToTheWindowInSightAsAClosedOneDoes) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "hidden by a refusal");
        ASSERT_TRUE(main->clickMenu("mnuSelComPort"));
        auto* comPort = form<qk::ComPortSelectionForm>("mnuSelComPort");
        main->showConsoleSelection(false);
        qk::ConsoleSelectionForm* form = selection();
        ASSERT_TRUE(comPort && comPort->formVisible() && form->formVisible());
        drive::clickEntry(form->list(), 11);
        ASSERT_TRUE(form->list()->list()->hasFocus());

        if (closed) form->frame()->close();
        else fake.port()->deliver("NAK");
        ASSERT_TRUE(QTest::qWaitFor([&] { return comPort->option(0)->hasFocus(); }));
        EXPECT_EQ(static_cast<QWidget*>(main->mdiArea()->activeSubWindow()), comPort->frame());
        main->unloadAll();
    }
}

// A click in the console list changes only ConsoleId until "Select": the
// frames, and what the console ID window names and pauses for, stay with the
// console identified last. Here the console menus stay enabled while the
// selection window is in sight, so that another window can send.
TEST_F(IdentifiedHiddenWindowKeysTest, AListClickWithoutSelectReaddressesNoFrame) {
    main->startUp();
    drive::clickEntry(selection()->list(), 19);  // Console 20, not selected
    ASSERT_EQ(qk::Module1::ConsoleId, 20);
    fake.wire.clear();

    ASSERT_TRUE(openFromMenu<qk::SerialPortTerminationForm>("mnuserportterm"));
    EXPECT_EQ(fake.wire.frames(), Entries{"[0C0B<CR>"});

    // The old ID is 12: below 16, so a pause comes first.
    fake.wire.clear();
    auto* change = openFromMenu<qk::ChangeConsoleIdForm>("mnuCngConsID");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->currentIdText()->text().toStdString(), "Current Console ID is  12");
    drive::clickEntry(change->list(), 29);  // 30
    drive::click(change->changeButton());
    EXPECT_EQ(fake.wire.entries(), (Entries{"pause 35", "[0C011E<CR>", "pause 35", "[1E01<CR>"}));
}

