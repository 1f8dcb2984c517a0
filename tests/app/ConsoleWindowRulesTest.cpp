// Rules every window that talks to the console follows, checked window by
// window over the catalogue: a port that cannot be opened, a refusal or a lost
// port, controls that take no edit before their register is read, boxes and
// row buttons that take the focus and no key but the space bar, the unload,
// and (in every window of the catalogue) text boxes that Tab moves on from,
// push buttons that Enter presses and controls that show the focus they hold.
// Each window is made by the catalogue from its menu item, as the main window
// makes it, and driven through its widgets against the serial double; the
// menus a refusal or a lost port leaves, the next command that unloads the
// hidden window, and the focus that a click gives, are checked once more
// through the main window itself.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "WindowFixture.h"
#include "app/AllForms.h"
#include "forms/ChildForm.h"
#include "forms/FormCatalog.h"
#include "forms/MainWindowHooks.h"
#include "platform/ModalGuard.h"
#include "widgets/PressControl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using Entries = std::vector<std::string>;

namespace {

// The payload of a valid reply to each read command, after its register field;
// most tick some boxes, so that a box cleared or ticked where it should not be shows.
const std::map<std::string, std::string> kReplyPayload{
    {"02", "DA5A"}, {"03", "7F7F"}, {"04", "DA5A"}, {"05", "0A"}, {"06", "10"},
    {"07", "0C2A"}, {"08", "0800"}, {"09", "0800"}, {"0A", "8103"}, {"0B", "01"},
};

// A valid reply to a read request as the wire shows it: "[" ID, command,
// register, "<CR>". Empty for anything else. `zeroed`: every digit of its
// payload 0, a value other than the one answerReads() gives.
QByteArray replyTo(const std::string& request, bool zeroed = false) {
    const auto payload = request.size() < 5 ? kReplyPayload.end() : kReplyPayload.find(request.substr(3, 2));
    if (payload == kReplyPayload.end()) return {};
    return answers::replyTo(request, zeroed ? std::string(payload->second.size(), '0') : payload->second);
}

// Answers every request of the window's read-back with a valid reply, each as
// it goes out, until the window asks for nothing more.
void answerReads(fakes::FakePlatform& fake) { answers::answerReads(fake, kReplyPayload); }

// A control as it is painted now.
QImage look(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The pixels of two looks of a control that differ by a quarter of the
// colour range or more in a channel: a mark that can be seen, not a shade.
int clearlyChangedPixels(const QImage& a, const QImage& b) {
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) >= 64)
                ++changed;
        }
    return changed;
}

// What a window does at its load and what its controls wait for.
struct WindowRow {
    const char* menuItem;
    bool hourglassAtLoad;  // the load shows the hourglass until the first reply or the unload
    bool readsFirst;       // its controls take edits only once their register has been read
    const char* keyedButton = nullptr;  // the one button that takes the keyboard
};

// Every console window the catalogue holds. The COM port and about windows
// have no port; console selection and the console ID change have their own
// rules (their tests are in tests/link/).
std::vector<WindowRow> consoleWindows() {
    std::vector<WindowRow> rows;
    static const std::vector<std::string> routing = [] {
        std::vector<std::string> out;
        for (int bus = 1; bus <= 10; ++bus)
            for (const char* kind : {"Main", "Alt"}) out.push_back("mnuUtil" + std::to_string(bus) + kind);
        return out;
    }();
    for (const std::string& item : routing) rows.push_back({item.c_str(), true, true});
    rows.push_back({"mnuEightPosSw", true, true});
    rows.push_back({"mnuMainAltSel", true, true});
    rows.push_back({"mnuPreFaderLevel", true, true});
    rows.push_back({"mnuOutputLevel", true, true});
    rows.push_back({"mnuChanInputATrims", true, true});
    rows.push_back({"mnuChanInputBTrims", true, true});
    rows.push_back({"mnucueEx", true, true});
    rows.push_back({"mnuserportterm", true, true});
    rows.push_back({"mnuFactoryPresets", false, false, "Proceed"});
    return rows;
}

const std::set<std::string> kOwnRules{"mnuSelectConsole", "mnuCngConsID", "mnuSelComPort", "mnuAbout"};

class ConsoleWindowRules : public WindowFixture<qk::ChildForm> {
protected:
    ConsoleWindowRules() : WindowFixture(5) {}

    void SetUp() override {
        WindowFixture::SetUp();
        qk::registerAllForms();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        for (const QString& name : qk::registeredMenuItems()) qk::registerForm(name, {});
    }

    enum Showing { ShownAfterLoad, ShownBeforeLoad };
    // Opens the window of the row's item afresh: as the main window does, or
    // shown before its load, so that a load that hides it is seen to.
    void openRow(const WindowRow& row, Showing showing = ShownAfterLoad) {
        close();
        fake.wire.clear();
        fake.boxes.clear();
        fake.pointerHistory.clear();
        main.events.clear();
        main.comPortLoads = 0;
        item.setEnabled(true);
        const qk::FormFactory factory = qk::formFactory(QString::fromLatin1(row.menuItem));
        ASSERT_TRUE(factory);
        if (showing == ShownAfterLoad) {
            adopt(factory());
            return;
        }
        form.reset(factory());
        form->setOwnMenuItem(&item);
        form->showForm();
        form->load();
    }

    // Opens the window of any item of the catalogue, answers what it reads
    // and makes it the active window, so that it takes the keyboard.
    void openActive(const QString& menuItem) {
        const std::string item = menuItem.toStdString();
        openRow({item.c_str(), false, false});
        answerReads();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void answerReads() { ::answerReads(fake); }

    // The controls a user edits the console's setup with.
    std::vector<QWidget*> editables() const {
        // The scroll bars of a text box move no setting.
        auto inScrollArea = [this](QWidget* w) {
            for (QWidget* p = w->parentWidget(); p && p != form.get(); p = p->parentWidget())
                if (qobject_cast<QAbstractScrollArea*>(p)) return true;
            return false;
        };
        std::vector<QWidget*> out;
        for (QWidget* w : form->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) || qobject_cast<QComboBox*>(w)) &&
                !w->isHidden() && !inScrollArea(w))
                out.push_back(w);
        return out;
    }
    // Every box's tick.
    std::vector<int> ticks() const {
        std::vector<int> out;
        for (QCheckBox* b : form->findChildren<QCheckBox*>()) out.push_back(b->isChecked());
        return out;
    }
    // What the controls show: every box's tick, every slider's position and
    // every list's pick.
    std::vector<int> shown() const {
        std::vector<int> out = ticks();
        for (QWidget* w : editables()) {
            if (auto* s = qobject_cast<QAbstractSlider*>(w)) out.push_back(s->sliderPosition());
            if (auto* c = qobject_cast<QComboBox*>(w)) out.push_back(c->currentIndex());
        }
        return out;
    }
    // A mouse click and the keys a user edits with, on each control; the boxes
    // first, so that a button finds them as the clicks left them.
    static void poke(std::vector<QWidget*> controls) {
        std::stable_partition(controls.begin(), controls.end(), [](QWidget* w) { return w->inherits("QCheckBox"); });
        for (QWidget* w : controls) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                const QPoint at = b->inherits("QCheckBox") ? QPoint(6, b->height() / 2) : b->rect().center();
                QTest::mouseClick(b, Qt::LeftButton, {}, at);
            } else if (qobject_cast<QAbstractSlider*>(w)) {
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 3));
            }
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Up, Qt::Key_Down}) QTest::keyClick(w, key);
        }
    }
    void pokeEverything() { poke(editables()); }
    // The boxes and buttons among `controls`, enabled by force and then
    // poked: a box or button refuses an edit on its own, whatever it looks like.
    static void pokeForcedEnabled(const std::vector<QWidget*>& controls) {
        std::vector<QWidget*> buttons;
        for (QWidget* w : controls)
            if (qobject_cast<QAbstractButton*>(w)) buttons.push_back(w);
        for (QWidget* w : buttons) w->setEnabled(true);
        poke(buttons);
        for (QWidget* w : buttons) w->setEnabled(false);
    }
    std::vector<QWidget*> disabledEditables() const {
        std::vector<QWidget*> out;
        for (QWidget* w : editables())
            if (!w->isEnabled()) out.push_back(w);
        return out;
    }

    static QStringList linkLossEvents() {
        QStringList events;
        for (const QString& name : qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss)) events << QStringLiteral("disable ") + name;
        events << QStringLiteral("caption Quorvanta-K");
        return events;
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

}  // namespace

TEST_F(ConsoleWindowRules, EveryWindowOfTheCatalogueHasItsRules) {
    std::set<std::string> covered = kOwnRules;
    for (const WindowRow& row : consoleWindows()) covered.insert(row.menuItem);
    for (const QString& name : qk::registeredMenuItems())
        EXPECT_TRUE(covered.count(name.toStdString())) << name.toStdString() << " has no row";
}

TEST_F(ConsoleWindowRules, APortThatCannotBeOpenedShowsTheBoxHidesTheWindowAndSendsNothing) {
    fake.failingPorts = {1};
    for (const WindowRow& row : consoleWindows()) {
        SCOPED_TRACE(row.menuItem);
        openRow(row, ShownBeforeLoad);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
        EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
        EXPECT_TRUE(fake.boxes[0].title.isEmpty());
        EXPECT_FALSE(form->formVisible());  // the load hid it
        EXPECT_EQ(main.comPortLoads, 1);
        EXPECT_EQ(fake.pointerHistory, row.hourglassAtLoad ? (std::vector<bool>{true, false}) : std::vector<bool>{});
        EXPECT_FALSE(fake.hourglass());
        EXPECT_TRUE(item.isEnabled());  // its own item stays usable
        EXPECT_EQ(fake.openPortCount(), 0);

        // Shown again, as the menu command may do: nothing takes an edit.
        form->showForm();
        const std::vector<int> before = shown();
        if (row.readsFirst) {
            for (QWidget* w : editables()) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        }
        const std::vector<bool> pointer = fake.pointerHistory;
        pokeEverything();
        EXPECT_TRUE(fake.wire.entries().empty());
        EXPECT_EQ(fake.pointerHistory, pointer);  // no hourglass either
        if (row.readsFirst) {
            EXPECT_EQ(shown(), before);
        }
    }
}

TEST_F(ConsoleWindowRules, ARefusalOrALostPortLosesTheLinkAndNothingMoreIsSent) {
    const struct {
        const char* name;
        std::vector<QByteArray> pieces;  // empty: the port is lost
        const char* text;
        platform::BoxIcon icon;
    } endings[] = {
        {"refusal", {"NAK"}, "Incorrect Communication With Console", platform::BoxIcon::Information},
        {"refusal in pieces", {"N", "AK"}, "Incorrect Communication With Console", platform::BoxIcon::Information},
        {"refusal split after its ID", {"[05N", "AK"}, "Incorrect Communication With Console",
         platform::BoxIcon::Information},
        {"refusal line in pieces", {"[05N", "AK\r"}, "Incorrect Communication With Console", platform::BoxIcon::Information},
        {"lost port", {}, "PC Comm Port Not Available", platform::BoxIcon::None},
    };
    for (const WindowRow& row : consoleWindows())
        for (const auto& ending : endings) {
            SCOPED_TRACE(std::string(row.menuItem) + ", " + ending.name);
            openRow(row);
            answerReads();
            const Entries asked = fake.wire.frames();
            form->showForm();
            const std::vector<int> before = shown();
            fake.wire.clear();
            main.events.clear();
            fake.setHourglass(true);
            // A reply that follows the refusal closely, with a value other
            // than the one shown, comes while the box is open: after a refusal
            // the port is still open then (a lost one takes nothing), and the
            // receive event waits for the box.
            if (!asked.empty())
                fake.whileBoxOpen = [&](const fakes::RecordedBox&) { fake.port()->deliver(replyTo(asked.back(), true)); };
            if (ending.pieces.empty()) {
                fake.port()->loseDevice();
            } else {
                for (std::size_t i = 0; i + 1 < ending.pieces.size(); ++i) {
                    fake.port()->deliver(ending.pieces[i]);
                    EXPECT_TRUE(fake.boxes.empty());
                }
                fake.port()->deliver(ending.pieces.back());
            }
            fake.whileBoxOpen = nullptr;
            ASSERT_EQ(fake.boxes.size(), 1u);
            // Whatever the box held back has had its turn.
            EXPECT_TRUE(QTest::qWaitFor([] { return !platform::ModalGuard::active(); }));
            EXPECT_EQ(fake.boxes[0].text, ending.text);
            EXPECT_EQ(fake.boxes[0].icon, ending.icon);
            EXPECT_FALSE(fake.hourglass());
            EXPECT_FALSE(form->formVisible());
            EXPECT_EQ(fake.openPortCount(), 0);
            EXPECT_EQ(main.events, linkLossEvents());
            EXPECT_FALSE(item.isEnabled());  // until the unload
            EXPECT_EQ(shown(), before);

            // Shown again only to reach its controls: those that waited for a
            // register look disabled again, and a click, a key or a receive
            // event the port still raises with a new value is taken by
            // nothing, as the reply was.
            form->showForm();
            if (row.readsFirst) {
                for (QWidget* w : editables()) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
            }
            pokeEverything();
            if (!asked.empty()) fake.port()->raiseLateReceiveEvent(replyTo(asked.back(), true));
            EXPECT_TRUE(fake.wire.entries().empty());
            EXPECT_EQ(shown(), before);
            EXPECT_EQ(fake.boxes.size(), 1u);
            form->unload();
            EXPECT_TRUE(item.isEnabled());
            form.reset();
        }
}

TEST_F(ConsoleWindowRules, ControlsTakeNoEditUntilTheirRegisterHasBeenRead) {
    for (const WindowRow& row : consoleWindows()) {
        if (!row.readsFirst) continue;
        SCOPED_TRACE(row.menuItem);
        openRow(row);
        const Entries asked = fake.wire.entries();
        ASSERT_FALSE(asked.empty());
        ASSERT_FALSE(editables().empty());
        for (QWidget* w : editables()) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        const std::vector<int> before = shown();
        pokeEverything();
        pokeForcedEnabled(editables());
        EXPECT_EQ(fake.wire.entries(), asked);
        EXPECT_EQ(shown(), before);

        // The first reply opens its own controls; the others still take no edit.
        fake.port()->deliver(replyTo(fake.wire.frames().front()));
        const Entries sent = fake.wire.entries();
        const std::vector<int> afterReply = shown();
        poke(disabledEditables());
        pokeForcedEnabled(disabledEditables());
        EXPECT_EQ(fake.wire.entries(), sent);
        EXPECT_EQ(shown(), afterReply);

        answerReads();
        for (QWidget* w : editables()) EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    }
}

// A read-back takes only the reply to the request it has out. While the
// window waits for its first reply, the reply to its second request (a late
// answer to the window's earlier opening, say) fills nothing and asks for
// nothing, and the window waits on for its own. Once every reply is in,
// nothing is out: a reply to the first request again (the console's echo of
// a write) fills nothing either.
TEST_F(ConsoleWindowRules, OnlyTheReplyToTheRequestOutIsTaken) {
    for (const WindowRow& row : consoleWindows()) {
        if (!row.readsFirst) continue;
        SCOPED_TRACE(row.menuItem);
        openRow(row);
        answerReads();
        const Entries asked = fake.wire.frames();
        ASSERT_FALSE(asked.empty());
        const std::vector<int> read = shown();
        fake.port()->deliver(replyTo(asked.front(), true));
        EXPECT_EQ(fake.wire.frames(), asked);
        EXPECT_EQ(shown(), read);
        if (asked.size() < 2) continue;

        openRow(row);
        const std::vector<int> before = shown();
        fake.port()->deliver(replyTo(asked[1]));
        EXPECT_EQ(fake.wire.frames(), Entries{asked.front()});
        EXPECT_EQ(shown(), before);
        for (QWidget* w : editables()) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        fake.port()->deliver(replyTo(asked.front()));
        EXPECT_EQ(fake.wire.frames(), (Entries{asked[0], asked[1]}));
    }
}

// Every box and row button takes the focus, by Tab and by a click; no key
// but the space bar presses it (see tests/app/SpaceBarTest.cpp): neither
// Return, the select key nor a key that steps a value.
TEST_F(ConsoleWindowRules, BoxesAndRowButtonsTakeTheFocusAndNoKeyButTheSpaceBar) {
    for (const WindowRow& row : consoleWindows()) {
        openRow(row);
        answerReads();
        if (form->findChildren<QAbstractButton*>().isEmpty()) continue;  // faders take keys once read
        SCOPED_TRACE(row.menuItem);
        fake.wire.clear();
        fake.boxes.clear();
        const std::vector<int> before = shown();
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (row.keyedButton && button->text() == QLatin1String(row.keyedButton)) continue;
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
            EXPECT_TRUE(button->isEnabled());
            for (Qt::Key key : {Qt::Key_Select, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Plus, Qt::Key_Minus})
                QTest::keyClick(button, key);
        }
        EXPECT_EQ(shown(), before);
        EXPECT_TRUE(fake.wire.entries().empty());
        EXPECT_TRUE(fake.boxes.empty());
    }
}

// Every window of the catalogue, the link's own included: Tab and Shift+Tab
// (Backtab, as the keyboard sends it) move the focus on from each box that
// takes typed text, and type nothing into it.
TEST_F(ConsoleWindowRules, TabAndShiftTabMoveOnFromEveryTextBoxAndTypeNothing) {
    auto textOf = [](QWidget* w) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit->toPlainText();
        if (auto* edit = qobject_cast<QTextEdit*>(w)) return edit->toPlainText();
        return QString();
    };
    int boxes = 0;
    for (const QString& name : qk::registeredMenuItems()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(openActive(name));
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w))
                continue;
            if (!w->isVisibleTo(form.get()) || !w->isEnabled()) continue;
            SCOPED_TRACE(w->metaObject()->className() + (" " + w->objectName().toStdString()));
            ++boxes;
            for (bool back : {false, true}) {
                SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
                // A click in the box gives the focus to it, or to the list it edits.
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
                QWidget* focused = QApplication::focusWidget();
                ASSERT_TRUE(focused && (focused == w || focused->isAncestorOf(w)));
                const QString text = textOf(w);
                if (back)
                    QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
                else
                    QTest::keyClick(focused, Qt::Key_Tab);
                EXPECT_NE(QApplication::focusWidget(), focused);
                EXPECT_EQ(textOf(w), text);
            }
        }
    }
    // The strip boxes of the level windows, the console ID line, the lists' fields.
    EXPECT_GT(boxes, 4 * 15) << boxes;
}

// Every window of the catalogue: Return and the keypad's Enter press each push
// button that takes the focus as the space bar does, down until the key comes
// up; Escape lets it up again without a click.
TEST_F(ConsoleWindowRules, ReturnAndEnterPressEveryPushButtonThatTakesTheFocus) {
    int buttons = 0;
    for (const QString& name : qk::registeredMenuItems()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(openActive(name));
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            if (!(button->focusPolicy() & Qt::TabFocus) || !button->isVisibleTo(form.get())) continue;
            // The ALL buttons of the routing windows are pressed by the space
            // bar alone, as the boxes are.
            if (dynamic_cast<widgets::PressButton*>(button)) continue;
            SCOPED_TRACE(button->text().toStdString());
            ++buttons;
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
            for (const auto& [key, modifiers] : {std::pair(Qt::Key_Return, Qt::NoModifier),
                                                 std::pair(Qt::Key_Enter, Qt::KeypadModifier)}) {
                fake.wire.clear();
                QTest::keyPress(button, key, modifiers);
                EXPECT_TRUE(button->isDown()) << key;
                QTest::keyClick(button, Qt::Key_Escape);
                EXPECT_FALSE(button->isDown()) << key;
                EXPECT_TRUE(fake.wire.entries().empty());
                EXPECT_TRUE(form->formVisible());
            }
        }
    }
    // "Select", "OK", "Change ID", "Proceed".
    EXPECT_EQ(buttons, 4);
}

// Every window of the catalogue: each control that Tab reaches shows that it
// holds the focus, the faders of the level windows as much as the buttons,
// lists and text boxes, by a mark at least a side of it long. A text box shows
// it by its caret, here kept from blinking so that the pictures compare alike
// every time. A list shows it over a chosen entry too, whose highlight hides
// the style's own mark of the current entry.
TEST_F(ConsoleWindowRules, EveryControlThatTabReachesShowsThatItHoldsTheFocus) {
    QStyleHints* hints = QApplication::styleHints();
    const auto flash = qScopeGuard([hints, time = hints->cursorFlashTime()] { hints->setCursorFlashTime(time); });
    hints->setCursorFlashTime(0);
    std::set<std::string> kinds;
    for (const QString& name : qk::registeredMenuItems()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(openActive(name));
        for (QAbstractItemView* list : form->findChildren<QAbstractItemView*>())
            if (list->isVisibleTo(form.get())) list->setCurrentIndex(list->model()->index(0, 0));
        // Each control's look while the window itself holds the focus.
        form->setFocus();
        std::map<QWidget*, QImage> unfocused;
        for (QWidget* w : form->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form.get()) && w->isEnabled())
                unfocused[w] = look(w);
        // Once round the window.
        std::set<QWidget*> reached;
        for (std::size_t step = 0; step <= unfocused.size(); ++step) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : form.get(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!unfocused.count(focused) || !reached.insert(focused).second) continue;
            const std::string kind = focused->metaObject()->className();
            kinds.insert(kind);
            const QImage now = look(focused);
            EXPECT_GE(clearlyChangedPixels(now, unfocused[focused]), std::min(now.width(), now.height()))
                << kind << " " << focused->objectName().toStdString();
        }
    }
    for (const char* kind : {"qk::Fader", "qk::StripTextBox", "widgets::PushButton", "QRadioButton", "QComboBox",
                             "QLineEdit", "widgets::SimpleCombo", "QListView", "QCheckBox", "QPushButton"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST_F(ConsoleWindowRules, UnloadRestoresThePointerEnablesTheItemAndClosesThePort) {
    for (const WindowRow& row : consoleWindows())
        for (bool read : {false, true}) {
            SCOPED_TRACE(std::string(row.menuItem) + (read ? ", read" : ", unread"));
            openRow(row);
            EXPECT_FALSE(item.isEnabled());
            EXPECT_EQ(fake.pointerHistory, row.hourglassAtLoad ? std::vector<bool>{true} : std::vector<bool>{});
            if (read) answerReads();
            EXPECT_EQ(fake.openPortCount(), 1);
            fake.pointerHistory.clear();
            fake.wire.clear();
            form->unload();
            EXPECT_TRUE(fake.wire.entries().empty());
            EXPECT_TRUE(item.isEnabled());
            EXPECT_EQ(fake.pointerHistory, std::vector<bool>{false});  // restored, whatever it showed
            ASSERT_FALSE(fake.port()->calls().isEmpty());
            EXPECT_EQ(fake.port()->calls().back(), "PortOpen=False");
            EXPECT_EQ(fake.openPortCount(), 0);
            form.reset();
        }
}

namespace {

// The same windows opened through the main window's menus, console 5 identified.
class ConsoleWindowRulesInTheMainWindow : public MainFormFixture {
protected:
    ConsoleWindowRulesInTheMainWindow() : MainFormFixture(5) {}
    fakes::FakePlatform fake;
};

}  // namespace

TEST_F(ConsoleWindowRulesInTheMainWindow, ARefusalOrALostPortLeavesNoConsoleWindowToOpenUntilTheNextCommand) {
    const QStringList& linkLoss = qk::MainForm::menuSet(qk::MainForm::MenuSet::LinkLoss);
    for (const WindowRow& row : consoleWindows())
        for (bool lost : {false, true}) {
            SCOPED_TRACE(std::string(row.menuItem) + (lost ? ", lost port" : ", refusal"));
            // The console identified again after the window before.
            for (const QString& name : qk::MainForm::menuSet(qk::MainForm::MenuSet::ConsoleMenus) + linkLoss)
                main->setMenuEnabled(name, true);
            const QString item = QString::fromLatin1(row.menuItem);
            ASSERT_TRUE(main->clickMenu(item));
            qk::ChildForm* window = main->loadedForm(item);
            ASSERT_NE(window, nullptr);
            EXPECT_FALSE(main->menuAction(item)->isEnabled());
            fake.boxes.clear();
            if (lost) {
                fake.port()->loseDevice();
            } else {
                fake.port()->deliver("[05");
                fake.port()->deliver("NAK");
            }
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].text,
                      lost ? "PC Comm Port Not Available" : "Incorrect Communication With Console");
            EXPECT_EQ(main->caption(), QStringLiteral("Quorvanta-K"));
            for (const QString& name : linkLoss)
                EXPECT_FALSE(main->menuAction(name)->isEnabled()) << name.toStdString();
            for (const WindowRow& other : consoleWindows())
                EXPECT_FALSE(main->menuReachable(QString::fromLatin1(other.menuItem))) << other.menuItem;
            EXPECT_TRUE(main->menuReachable(QStringLiteral("mnuSelectConsole")));
            EXPECT_EQ(fake.openPortCount(), 0);
            EXPECT_EQ(main->loadedForm(item), window);  // still loaded, hidden
            EXPECT_FALSE(window->formVisible());

            // The next command unloads it, which gives its own item back, even
            // one the lost link disabled.
            ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuAbout")));
            EXPECT_EQ(main->loadedForm(item), nullptr);
            EXPECT_TRUE(main->menuAction(item)->isEnabled());
            if (linkLoss.contains(item)) {
                EXPECT_TRUE(main->menuReachable(item));
            }
        }
}

// A click gives the focus as Tab does, and the control shows it just the same,
// before any key has moved the focus: a button, an option button and a list.
// A press of the right button gives the focus and does nothing else.
TEST_F(ConsoleWindowRulesInTheMainWindow, AButtonOrListThatAClickGaveTheFocusShowsIt) {
    ASSERT_NO_FATAL_FAILURE(activate());
    const struct {
        const char* menuItem;
        std::vector<const char*> controls;
    } windows[] = {{"mnuSelComPort", {"Option1_1", "Command1"}}, {"mnuMainAltSel", {"Combo1_0"}}};
    for (const auto& row : windows) {
        qk::ChildForm* window = openFromMenu<qk::ChildForm>(row.menuItem);
        ASSERT_TRUE(window);
        answerReads(fake);
        for (const char* name : row.controls) {
            SCOPED_TRACE(std::string(row.menuItem) + " " + name);
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(control && control->isEnabled());
            window->setFocus();
            const QImage unfocused = look(control);
            QTest::mouseClick(control, Qt::RightButton, {}, control->rect().center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
            EXPECT_FALSE(look(control) == unfocused);
        }
    }
}
