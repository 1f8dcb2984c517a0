// A key held down acts once, as a press and a release, however the windowing
// system repeats it meanwhile: as X11 does, a release and a press at one
// time, which the toolkit marks as the key's repeat only sometimes. Keys go
// to the main window as the windowing system hands them over; the frames are
// those the serial double logs.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "QueuedInput.h"
#include "ReadAnswers.h"
#include "SystemKeys.h"
#include "levels/FactoryPresetsForm.h"
#include "platform/ModalGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

class HeldKeyTest : public MainFormFixture {
protected:
    HeldKeyTest() : MainFormFixture(5) {}

    void SetUp() override {
        MainFormFixture::SetUp();
        activate();
    }
    // The window of `item`, opened and read; the wire starts empty.
    qk::ChildForm* open(const char* item, const answers::Payloads& payloads) {
        if (!main->clickMenu(QString::fromLatin1(item))) return nullptr;
        answers::answerReads(fake, payloads);
        fake.wire.clear();
        return form(item);
    }
    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }));
    }
    // What a handler held back has run.
    static bool settled() {
        return QTest::qWaitFor([] { return !platform::ModalGuard::active(); });
    }
    // `key` held down with repeats of both kinds, then let go; what went out
    // while it was held, in `whileHeld`.
    void hold(Qt::Key key, Entries* whileHeld = nullptr) {
        const quint64 last = systemKeys::holdDown(window(), key, Qt::NoModifier, 1000, 7, 2);
        ASSERT_TRUE(settled());
        if (whileHeld) *whileHeld = fake.wire.frames();
        systemKeys::send(window(), QEvent::KeyRelease, key, Qt::NoModifier, last + 30);
    }

    fakes::FakePlatform fake;
};

}  // namespace

// The space bar held on a check box or a row button clicks it once, when it
// is let go: one frame for a box, one burst of a column for each channel for
// an ALL button, as a click of the mouse gives. While it is held nothing
// goes out.
TEST_F(HeldKeyTest, TheSpaceBarHeldOnABoxOrRowButtonClicksItOnce) {
    const struct {
        const char* item;
        answers::Payloads payloads;
        const char* control;
        std::size_t frames;
    } rows[] = {
        {"mnuserportterm", {{"0B", "00"}}, "Check1", 1},
        {"mnuUtil3Main", {{"08", "FFFF"}}, "cmdCHALLM1_3", 24},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        auto* c = open(row.item, row.payloads)->findChild<QAbstractButton*>(QString::fromLatin1(row.control));
        ASSERT_TRUE(c);
        drive::click(c);
        ASSERT_TRUE(settled());
        const Entries byClick = fake.wire.frames();
        ASSERT_EQ(byClick.size(), row.frames);

        ASSERT_NO_FATAL_FAILURE(startAfresh());
        c = open(row.item, row.payloads)->findChild<QAbstractButton*>(QString::fromLatin1(row.control));
        ASSERT_NO_FATAL_FAILURE(focus(c));
        Entries whileHeld;
        ASSERT_NO_FATAL_FAILURE(hold(Qt::Key_Space, &whileHeld));
        EXPECT_TRUE(whileHeld.empty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake.wire.frames().size() >= row.frames; }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(fake.wire.frames(), byClick);
    }
}

// Return, Enter or the space bar held on the factory presets window's button
// runs its sequence once, when it is let go.
TEST_F(HeldKeyTest, ReturnEnterOrSpaceHeldOnProceedRunsTheSequenceOnce) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        auto* presets = dynamic_cast<qk::FactoryPresetsForm*>(open("mnuFactoryPresets", {}));
        ASSERT_TRUE(presets);
        drive::click(presets->box(9));  // the termination: one frame
        QPushButton* proceed = presets->proceedButton();
        ASSERT_NO_FATAL_FAILURE(focus(proceed));
        fake.wire.clear();

        Entries whileHeld;
        ASSERT_NO_FATAL_FAILURE(hold(key, &whileHeld));
        EXPECT_TRUE(whileHeld.empty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.wire.frames().empty(); }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(fake.wire.frames(), Entries{"[050B00<CR>"});
        EXPECT_EQ(QApplication::focusWidget(), proceed);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

// A key let up just before a Tab, a click or the same key again that the
// program handles in the same batch (it, or the machine, was busy for a
// moment) clicks its control before that event is handled: once, with one
// write, as when nothing comes after it; then that event acts.
TEST_F(HeldKeyTest, AKeyLetUpJustBeforeAnotherKeyOrAClickClicksOnceBeforeIt) {
    const struct {
        const char* name;
        const char* item;
        answers::Payloads payloads;
        const char* ticked;   // clicked first, or null
        const char* control;  // the one the key presses
        Qt::Key key;
        const char* clicked;  // clicked once the key is up, or null
        Qt::Key then;         // or else pressed and let go
        Entries frames;
    } rows[] = {
        {"the space bar on a box, then Tab", "mnuserportterm", {{"0B", "00"}}, nullptr, "Check1", Qt::Key_Space,
         nullptr, Qt::Key_Tab, {"[050B01<CR>"}},
        {"the space bar on a box, then a click on the other", "mnuserportterm", {{"0B", "00"}}, nullptr, "Check1",
         Qt::Key_Space, "Check2", {}, {"[050B01<CR>", "[050B03<CR>"}},
        {"the space bar on a box, twice", "mnuserportterm", {{"0B", "00"}}, nullptr, "Check1", Qt::Key_Space, nullptr,
         Qt::Key_Space, {"[050B01<CR>", "[050B00<CR>"}},
        {"Return on Proceed, then Tab", "mnuFactoryPresets", {}, "Check1_9", "Command1", Qt::Key_Return, nullptr,
         Qt::Key_Tab, {"[050B00<CR>"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        qk::ChildForm* f = open(row.item, row.payloads);
        ASSERT_TRUE(f);
        auto* c = f->findChild<QAbstractButton*>(QString::fromLatin1(row.control));
        ASSERT_TRUE(c);
        if (row.ticked) {
            drive::click(f->findChild<QAbstractButton*>(QString::fromLatin1(row.ticked)));
            ASSERT_TRUE(settled());
            fake.wire.clear();
        }
        ASSERT_NO_FATAL_FAILURE(focus(c));
        systemKeys::send(window(), QEvent::KeyPress, row.key, Qt::NoModifier, 1000);
        ASSERT_TRUE(settled());
        ASSERT_TRUE(fake.wire.frames().empty());

        QWindow* w = window();
        systemKeys::queue([w, key = row.key] { systemKeys::send(w, QEvent::KeyRelease, key, Qt::NoModifier, 1100); });
        if (row.clicked) {
            auto* other = f->findChild<QAbstractButton*>(QString::fromLatin1(row.clicked));
            ASSERT_TRUE(other);
            systemKeys::queue([other] { systemKeys::mouseButton(other, QEvent::MouseButtonPress, 1101); });
            systemKeys::queue([other] { systemKeys::mouseButton(other, QEvent::MouseButtonRelease, 1180); });
        } else {
            systemKeys::queue([w, key = row.then] { systemKeys::send(w, QEvent::KeyPress, key, Qt::NoModifier, 1101); });
            systemKeys::queue(
                [w, key = row.then] { systemKeys::send(w, QEvent::KeyRelease, key, Qt::NoModifier, 1180); });
        }
        ASSERT_TRUE(queued::allHandled());
        EXPECT_EQ(fake.wire.frames(), row.frames);
        // The Tab or the click has moved the focus on; the key again leaves it.
        EXPECT_EQ(c->hasFocus(), row.then == row.key);
    }
}

// The window losing the keyboard just after the space bar comes up (another
// program's window activated in the same batch) ends the press as one dragged
// off: the box's state is written once, unchanged, and not again when the
// release's own turn comes.
TEST_F(HeldKeyTest, TheKeyboardTakenJustAfterTheSpaceBarComesUpWritesOnce) {
    qk::ChildForm* f = open("mnuserportterm", {{"0B", "00"}});
    ASSERT_TRUE(f);
    auto* box = f->findChild<QAbstractButton*>(QStringLiteral("Check1"));
    ASSERT_TRUE(box);
    ASSERT_NO_FATAL_FAILURE(focus(box));
    systemKeys::send(window(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 1000);
    ASSERT_TRUE(settled());

    QWindow* w = window();
    systemKeys::queue([w] { systemKeys::send(w, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 1100); });
    systemKeys::queue([] { QApplication::setActiveWindow(nullptr); });
    ASSERT_TRUE(queued::allHandled());
    EXPECT_EQ(fake.wire.frames(), Entries{"[050B00<CR>"});
    EXPECT_FALSE(box->isChecked());
}

// F10 held puts the menu bar into keyboard mode once, and leaves it there.
TEST_F(HeldKeyTest, F10HeldPutsTheMenuBarIntoKeyboardModeOnce) {
    ASSERT_TRUE(open("mnuserportterm", {{"0B", "00"}}));
    QMenuBar* bar = main->menuBar();
    ASSERT_NO_FATAL_FAILURE(hold(Qt::Key_F10));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(bar->hasFocus());
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "Select Console");
    // Pressed again, it leaves the mode.
    QTest::keyClick(window(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->activeAction() == nullptr; }));
}
