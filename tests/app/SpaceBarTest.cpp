// The check boxes and row buttons of the editing windows from the keyboard:
// the space bar on the one that has the focus does what a left click on it
// does, the press and the release alike; other keys press nothing; a space
// bar pressed while the program is busy is dropped, and one held down repeats
// nothing; Tab reaches every box in the order the window is read. Each window
// is opened through the main window's menus against the serial double, and
// keys go to the main window as the windowing system hands them over.

#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "platform/ModalGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::string>;
using Payloads = answers::Payloads;

// The payload of the reply to each read command, after its register field.
const Payloads kPayloads{
    {"05", "0A"},    // cue exclusive: input A and input B
    {"06", "04"},    // main/alt switches: switch 3
    {"07", "0800"},  // main/alt conditions: channel 8
    {"08", "FFFF"},  // main routing: every point
    {"09", "FFFF"},  // alt routing: every point
    {"0A", "8103"},  // eight switches: 1 and 8 momentary, 1 to 4 a group of their own, 5 to 8 interlocked
    {"0B", "00"},    // termination: neither port
};

// A window opened from its menu item, with what it reads answered.
struct Opening {
    Opening(const char* item, Payloads otherPayloads = {}) : menuItem(item), payloads(std::move(otherPayloads)) {}
    const char* menuItem;
    Payloads payloads;  // read commands answered otherwise than kPayloads
};

class SpaceBarTest : public MainFormFixture {
protected:
    SpaceBarTest() : MainFormFixture(5) {}

    // A main window made afresh and active, with the window of `opening`
    // open and read; the wire and the boxes start empty.
    void restart(const Opening& opening) {
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        ASSERT_NO_FATAL_FAILURE(activate());
        form = openFromMenu<qk::ChildForm>(opening.menuItem);
        ASSERT_TRUE(form);
        answers::Payloads payloads = opening.payloads;
        payloads.insert(kPayloads.begin(), kPayloads.end());
        answers::answerReads(fake, payloads);
        fake.wire.clear();
        fake.boxes.clear();
    }

    template <class Control = QAbstractButton>
    Control* control(const char* name) const {
        return form->findChild<Control*>(QString::fromLatin1(name));
    }
    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }));
    }
    // Lets what a handler held back run.
    static bool settled() {
        return QTest::qWaitFor([] { return !platform::ModalGuard::active(); });
    }

    // What the window and the console have now: the wire, the boxes shown,
    // every box and button of the window (ticked, disabled) and its frames.
    Entries outcome() const {
        Entries out = fake.wire.entries();
        for (const fakes::RecordedBox& box : fake.boxes)
            out.push_back("box " + box.title.toStdString() + ": " + box.text.toStdString());
        std::string controls;
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
            controls += std::string(b->isChecked() ? "x" : ".") + (b->isEnabled() ? "" : "d");
        out.push_back(controls);
        std::string frames;
        for (QFrame* f : form->findChildren<QFrame*>()) frames += f->isVisibleTo(form) ? "F" : "-";
        out.push_back(frames);
        return out;
    }

    // The space bar, through the window.
    void spacePress() { QTest::keyPress(window(), Qt::Key_Space); }
    void spaceRelease() { QTest::keyRelease(window(), Qt::Key_Space); }
    // The space bar's events as the windowing system queues them while the
    // program is busy, posted to the window; `repeat`: made by the key held down.
    void postSpace(QEvent::Type type, bool repeat = false) {
        QCoreApplication::postEvent(window(),
                                    new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat));
    }

    fakes::FakePlatform fake;
    qk::ChildForm* form = nullptr;
};

// A box or row button of a window, and what a left click on it must show.
struct Gesture {
    const char* name;
    Opening opening;
    const char* control;
    std::function<void(const Entries& pressed, const Entries& released)> byClick;
};

std::size_t count(const Entries& entries, const std::string& prefix) {
    std::size_t n = 0;
    for (const std::string& e : entries) n += e.rfind(prefix, 0) == 0;
    return n;
}

const Gesture kGestures[] = {
    {"termination, main port", {"mnuserportterm"}, "Check1",
     [](const Entries&, const Entries& released) { EXPECT_EQ(released[1], "[050B01<CR>"); }},
    {"termination, auxiliary port", {"mnuserportterm"}, "Check2",
     [](const Entries&, const Entries& released) { EXPECT_EQ(released[1], "[050B02<CR>"); }},
    {"cue exclusive, channel 4 input B", {"mnucueEx"}, "chkCueEx_7",
     [](const Entries&, const Entries& released) { EXPECT_EQ(released[1], "[05050402<CR>"); }},
    // Box 8 ticks box 7 and locks it; nothing is sent.
    {"factory presets, box 8", {"mnuFactoryPresets"}, "Check1_8",
     [](const Entries&, const Entries& released) {
         ASSERT_EQ(released.size(), 2u);
         EXPECT_EQ(released[0], ".......xdx..");
     }},
    // The press clears the tap partner (every point was set), the release
    // unticks the box and writes the column.
    {"main routing, a tap", {"mnuUtil1Main"}, "chkCH5M1_2",
     [](const Entries& pressed, const Entries& released) {
         EXPECT_EQ(count(pressed, "["), 0u);
         EXPECT_EQ(count(released, "["), 1u);
     }},
    {"alt routing, a tap", {"mnuUtil10Alt"}, "chkCH24M1_13",
     [](const Entries&, const Entries& released) { EXPECT_EQ(count(released, "["), 1u); }},
    // The row cleared in every channel, its partner too: a column each.
    {"main routing, ALL", {"mnuUtil3Main"}, "cmdCHALLM1_3",
     [](const Entries& pressed, const Entries& released) {
         EXPECT_EQ(count(pressed, "["), 0u);
         EXPECT_EQ(count(released, "["), 24u);
         EXPECT_EQ(count(released, "pause"), 24u);
     }},
    // The press clears the main/alt switches of all ten buses, the release
    // writes the setup.
    {"eight switches, switch 2 momentary", {"mnuEightPosSw"}, "Check1_3",
     [](const Entries& pressed, const Entries& released) {
         EXPECT_EQ(count(pressed, "[0506"), 10u);
         EXPECT_EQ(count(released, "[0506"), 10u);
         EXPECT_EQ(count(released, "[050A"), 1u);
     }},
    // Switches 1 to 4 interlocked from all eight: 5 to 8 are made interlocked
    // too, and the box says so.
    {"eight switches, a grouping that needs a check", {"mnuEightPosSw", {{"0A", "0000"}}}, "chk8Sw_1",
     [](const Entries&, const Entries& released) {
         EXPECT_EQ(count(released, "box Verify Selection: Verify Selection of Switches 5 to 8"), 1u);
         EXPECT_EQ(count(released, "[050A"), 1u);
     }},
    {"main/alt select, bus 3 switch 6", {"mnuMainAltSel"}, "chkMain_Alt3R_5",
     [](const Entries&, const Entries& released) {
         EXPECT_EQ(count(released, "[05060320<CR>"), 1u);
     }},
};

}  // namespace

// The press of the space bar does what a left button's press does, and its
// release what the button's release does, frame for frame. The click gives
// the control the focus, as Tab does.
TEST_F(SpaceBarTest, TheSpaceBarOnAFocusedBoxOrRowButtonDoesWhatALeftClickDoes) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(g.name);
        ASSERT_NO_FATAL_FAILURE(restart(g.opening));
        const Entries before = outcome();
        auto* c = control(g.control);
        ASSERT_TRUE(c && c->isEnabled());
        const QPoint face = c->inherits("QCheckBox") ? QPoint(6, c->height() / 2) : c->rect().center();
        QTest::mousePress(c, Qt::LeftButton, {}, face);
        ASSERT_TRUE(settled());
        EXPECT_EQ(QApplication::focusWidget(), c);  // the click gives it the focus
        const Entries pressed = outcome();
        QTest::mouseRelease(c, Qt::LeftButton, {}, face);
        ASSERT_TRUE(settled());
        const Entries released = outcome();
        EXPECT_NE(released, before);
        g.byClick(pressed, released);

        ASSERT_NO_FATAL_FAILURE(restart(g.opening));
        ASSERT_EQ(outcome(), before);
        c = control(g.control);
        ASSERT_NO_FATAL_FAILURE(focus(c));
        spacePress();
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome(), pressed);
        spaceRelease();
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome(), released);
    }
}

namespace {

// The controls of a window in the order Tab reaches them, by name.
std::vector<std::string> routingOrder() {
    std::vector<std::string> out;
    for (int n = 1; n <= 24; ++n)
        for (int k = 0; k < 16; ++k) out.push_back("chkCH" + std::to_string(n) + "M1_" + std::to_string(k));
    for (int k = 0; k < 16; ++k) out.push_back("cmdCHALLM1_" + std::to_string(k));
    return out;
}
std::vector<std::string> numbered(const std::string& name, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(name + std::to_string(i));
    return out;
}
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
std::vector<std::string> mainAltOrder() {
    std::vector<std::string> out;
    for (int bus = 1; bus <= 10; ++bus)
        out = joined({out, numbered("Combo" + std::to_string(bus) + "_", 0, 3),
                      numbered("chkMain_Alt" + std::to_string(bus) + "R_", 0, 7)});
    return out;
}

}  // namespace

// From the window itself, Tab goes through every box and row button, and
// then through the rest, as a person reads the window: channel by channel
// (the routing boxes down each column, then the ALL buttons; input A, then
// B), down the switch setup with its two frames shown, row by row in the
// main/alt select; the factory presets in the order of their elements, the
// boxes standing in two columns, then "Proceed".
TEST_F(SpaceBarTest, TabReachesEveryBoxAndRowButtonInTheOrderTheWindowIsRead) {
    const struct {
        Opening opening;
        std::vector<std::string> order;
    } windows[] = {
        {{"mnuserportterm"}, {"Check1", "Check2"}},
        {{"mnuFactoryPresets"}, joined({numbered("Check1_", 0, 9), {"Command1"}})},
        {{"mnucueEx"}, numbered("chkCueEx_", 0, 47)},
        {{"mnuUtil1Main"}, routingOrder()},
        {{"mnuUtil7Alt"}, routingOrder()},
        {{"mnuEightPosSw", {{"0A", "0007"}}},
         joined({numbered("chk8Sw_", 0, 2), numbered("Check1_", 0, 7), numbered("chk8Sw_", 3, 4),
                 numbered("Check1_", 8, 15)})},
        {{"mnuMainAltSel"}, mainAltOrder()},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.opening.menuItem);
        ASSERT_NO_FATAL_FAILURE(restart(w.opening));
        form->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->hasFocus(); }));
        std::vector<std::string> reached;
        for (std::size_t i = 0; i < w.order.size(); ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            reached.push_back(focused && form->isAncestorOf(focused) ? focused->objectName().toStdString() : "?");
        }
        EXPECT_EQ(reached, w.order);
        EXPECT_TRUE(fake.wire.entries().empty());
    }
}

// Return to Factory Presets from the keyboard alone: Tab to box 8 and the
// space bar ticks it and locks box 7 ticked, which Tab then passes by; again,
// it unticks box 8 and frees box 7. Box 10 ticked the same way, "Proceed"
// resets the termination.
TEST_F(SpaceBarTest, FactoryPresetsFromTheKeyboardKeepTheLockOfBoxSeven) {
    ASSERT_NO_FATAL_FAILURE(restart({"mnuFactoryPresets"}));
    auto* box7 = control("Check1_7");
    auto* box8 = control("Check1_8");
    auto reachedAfter = [this](QWidget* from) {
        EXPECT_EQ(QApplication::focusWidget(), from);
        QTest::keyClick(window(), Qt::Key_Tab);
        return QApplication::focusWidget()->objectName().toStdString();
    };
    form->setFocus();
    ASSERT_TRUE(tabTo(box8));
    QTest::keyClick(window(), Qt::Key_Space);
    EXPECT_TRUE(box8->isChecked());
    EXPECT_TRUE(box7->isChecked());
    EXPECT_FALSE(box7->isEnabled());
    QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Check1_6");
    EXPECT_EQ(reachedAfter(control("Check1_6")), "Check1_8");

    QTest::keyClick(window(), Qt::Key_Space);
    EXPECT_FALSE(box8->isChecked());
    EXPECT_FALSE(box7->isChecked());
    EXPECT_TRUE(box7->isEnabled());
    QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Check1_7");

    ASSERT_TRUE(tabTo(control("Check1_9")));
    QTest::keyClick(window(), Qt::Key_Space);
    EXPECT_EQ(reachedAfter(control("Check1_9")), "Command1");
    ASSERT_TRUE(fake.wire.entries().empty());
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_EQ(fake.wire.entries(), (Entries{"[050B00<CR>", "pause 35"}));
}

// Return, the keypad's Enter and the select key on a box or row button that
// has the focus press nothing, whatever window it stands in.
TEST_F(SpaceBarTest, OtherKeysThanTheSpaceBarPressNoBoxOrRowButton) {
    const struct {
        Opening opening;
        const char* control;
    } rows[] = {
        {{"mnuserportterm"}, "Check2"},  {{"mnuFactoryPresets"}, "Check1_9"}, {{"mnucueEx"}, "chkCueEx_0"},
        {{"mnuUtil2Main"}, "chkCH1M1_0"}, {{"mnuUtil2Main"}, "cmdCHALLM1_15"},  {{"mnuEightPosSw"}, "chk8Sw_4"},
        {{"mnuEightPosSw"}, "Check1_1"}, {{"mnuMainAltSel"}, "chkMain_Alt10R_7"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        ASSERT_NO_FATAL_FAILURE(focus(control(row.control)));
        const Entries before = outcome();
        for (const auto& [key, modifiers] :
             {std::pair(Qt::Key_Return, Qt::NoModifier), std::pair(Qt::Key_Enter, Qt::KeypadModifier),
              std::pair(Qt::Key_Select, Qt::NoModifier)}) {
            QTest::keyPress(window(), key, modifiers);
            EXPECT_FALSE(control(row.control)->isDown()) << key;
            QTest::keyRelease(window(), key, modifiers);
            ASSERT_TRUE(settled());
            EXPECT_EQ(outcome(), before) << key;
        }
    }
}

namespace {

// A left click on a control of a window, as the user's mouse makes it.
void click(QAbstractButton* c) {
    const QPoint face = c->inherits("QCheckBox") ? QPoint(6, c->height() / 2) : c->rect().center();
    QTest::mouseClick(c, Qt::LeftButton, {}, face);
}

}  // namespace

// A space bar pressed and let go while a click's handler pauses is dropped,
// and its release, delivered after the handler, presses nothing either: the
// click's own write is all that goes out, whether the space bar came in the
// press's clears, in the release's pause or in the middle of a burst.
TEST_F(SpaceBarTest, ASpaceBarPressedWhileAHandlerPausesIsDroppedAndItsReleaseDoesNothing) {
    const struct {
        Opening opening;
        const char* control;
        int pause;  // the pause of the click the space bar comes in
    } rows[] = {
        {{"mnuserportterm"}, "Check1", 0},
        {{"mnuEightPosSw"}, "Check1_3", 2},
        {{"mnuUtil4Alt"}, "cmdCHALLM1_9", 5},
        {{"mnuMainAltSel"}, "chkMain_Alt1R_0", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        click(control(row.control));
        ASSERT_TRUE(settled());
        const Entries byClick = outcome();

        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        // The box has the focus before the click, as after it.
        ASSERT_NO_FATAL_FAILURE(focus(control(row.control)));
        fake.duringPause = [&](int index) {
            if (index != row.pause) return;
            postSpace(QEvent::KeyPress);
            postSpace(QEvent::KeyRelease);
        };
        click(control(row.control));
        fake.duringPause = nullptr;
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome(), byClick);
    }
}

// The space bar held down on a box or row button presses it once: the
// repeated presses and releases the key makes meanwhile do nothing, whether
// they come while the program is idle or while the press's handler pauses.
TEST_F(SpaceBarTest, TheSpaceBarHeldDownPressesOnce) {
    const struct {
        Opening opening;
        const char* control;
        int pause;  // the pause of the press's handler the repeats come in; -1: none
    } rows[] = {
        {{"mnuserportterm"}, "Check2", -1},
        {{"mnuUtil5Main"}, "cmdCHALLM1_0", -1},
        {{"mnuEightPosSw"}, "chk8Sw_4", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        click(control(row.control));
        ASSERT_TRUE(settled());
        const Entries byClick = outcome();

        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        ASSERT_NO_FATAL_FAILURE(focus(control(row.control)));
        fake.duringPause = [&](int index) {
            if (index != row.pause) return;
            for (int i = 0; i < 3; ++i) {
                postSpace(QEvent::KeyRelease, true);
                postSpace(QEvent::KeyPress, true);
            }
        };
        QTest::simulateEvent(window(), true, Qt::Key_Space, {}, QStringLiteral(" "), false);
        fake.duringPause = nullptr;
        ASSERT_TRUE(settled());
        for (int i = 0; i < 3; ++i) {
            QTest::simulateEvent(window(), false, Qt::Key_Space, {}, QStringLiteral(" "), true);
            QTest::simulateEvent(window(), true, Qt::Key_Space, {}, QStringLiteral(" "), true);
            ASSERT_TRUE(settled());
        }
        QTest::simulateEvent(window(), false, Qt::Key_Space, {}, QStringLiteral(" "), false);
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome(), byClick);
    }
}

// Tab pressed while the space bar holds a box or row button down moves the
// focus on and ends the press as a mouse press dragged off the control ends:
// no click, and the release's write. The key's repeats and its release on the
// next control then press nothing. Escape lets the press up, and the key's
// release then ends it the same way.
TEST_F(SpaceBarTest, TabOrEscapeWhileTheSpaceBarIsHeldEndsThePressAsOneDraggedOff) {
    const struct {
        Opening opening;
        const char* control;
        Qt::Key key;
    } rows[] = {
        {{"mnuUtil1Main"}, "chkCH5M1_2", Qt::Key_Tab},
        {{"mnuEightPosSw"}, "Check1_3", Qt::Key_Tab},
        {{"mnuMainAltSel"}, "chkMain_Alt3R_5", Qt::Key_Tab},
        {{"mnuUtil1Main"}, "chkCH5M1_2", Qt::Key_Escape},
        {{"mnuEightPosSw"}, "Check1_3", Qt::Key_Escape},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.control) + (row.key == Qt::Key_Tab ? ", Tab" : ", Escape"));
        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        auto* c = control(row.control);
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        ASSERT_TRUE(settled());
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(-20, -20));
        ASSERT_TRUE(settled());
        const Entries draggedOff = outcome();

        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        ASSERT_NO_FATAL_FAILURE(focus(control(row.control)));
        spacePress();
        ASSERT_TRUE(settled());
        const Entries pressed = outcome();
        QTest::keyClick(window(), row.key);
        ASSERT_TRUE(settled());
        EXPECT_FALSE(control(row.control)->isDown());
        if (row.key == Qt::Key_Tab) {
            ASSERT_NE(QApplication::focusWidget(), control(row.control));
            EXPECT_EQ(outcome(), draggedOff);
        } else {
            EXPECT_EQ(outcome(), pressed);
        }
        // The key, still held, repeats, then comes up.
        for (bool press : {false, true, false, true})
            QTest::simulateEvent(window(), press, Qt::Key_Space, {}, QStringLiteral(" "), true);
        spaceRelease();
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome(), draggedOff);
    }
}

// A box or row button that holds the focus shows it with a frame in the
// highlight colour round its indicator or face, small as it is; without the
// focus it shows none of that colour.
TEST_F(SpaceBarTest, AFocusedBoxOrRowButtonShowsAFrameInTheHighlightColour) {
    const struct {
        Opening opening;
        const char* control;
    } rows[] = {
        {{"mnuserportterm"}, "Check1"}, {{"mnuFactoryPresets"}, "Check1_0"}, {{"mnucueEx"}, "chkCueEx_1"},
        {{"mnuUtil1Main"}, "chkCH1M1_0"}, {{"mnuUtil1Main"}, "cmdCHALLM1_0"}, {{"mnuEightPosSw"}, "chk8Sw_0"},
        {{"mnuEightPosSw"}, "Check1_0"}, {{"mnuMainAltSel"}, "chkMain_Alt1R_0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        ASSERT_NO_FATAL_FAILURE(restart(row.opening));
        auto* c = control(row.control);
        const QRgb highlight = c->palette().color(QPalette::Highlight).rgb();
        // Where the control shows the highlight colour: how many pixels, and
        // the rectangle round them.
        auto highlighted = [&] {
            const QImage look = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            QRect round;
            for (int y = 0; y < look.height(); ++y)
                for (int x = 0; x < look.width(); ++x)
                    if (look.pixel(x, y) == highlight) {
                        ++n;
                        round |= QRect(x, y, 1, 1);
                    }
            return std::pair(n, round);
        };
        form->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->hasFocus(); }));
        EXPECT_EQ(highlighted().first, 0);
        ASSERT_NO_FATAL_FAILURE(focus(c));
        // A square two pixels wide all round, about the size of the indicator.
        const auto [n, round] = highlighted();
        EXPECT_EQ(round.width(), round.height());
        EXPECT_GE(round.width(), 12);
        EXPECT_EQ(n, 4 * 2 * round.width() - 4 * 2 * 2) << round.width();
        // Each side lies on the square's edge: one drawn a row or a column
        // inside it would leave the count and the square as they are.
        const QImage look = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto lit = [&](const QRect& side) {
            for (int y = side.top(); y <= side.bottom(); ++y)
                for (int x = side.left(); x <= side.right(); ++x)
                    if (look.pixel(x, y) != highlight) return false;
            return true;
        };
        EXPECT_TRUE(lit(QRect(round.left(), round.top(), round.width(), 2))) << "top";
        EXPECT_TRUE(lit(QRect(round.left(), round.bottom() - 1, round.width(), 2))) << "bottom";
        EXPECT_TRUE(lit(QRect(round.left(), round.top(), 2, round.height()))) << "left";
        EXPECT_TRUE(lit(QRect(round.right() - 1, round.top(), 2, round.height()))) << "right";
    }
}

// A space bar press is over once its click is, or once Tab has cut it off
// and written what the box shows: Tab away later, and again after Shift+Tab
// back, writes nothing more.
TEST_F(SpaceBarTest, ASpaceBarPressThatHasEndedWritesNothingMoreWhenTheFocusLeaves) {
    for (const bool clicked : {true, false}) {
        SCOPED_TRACE(clicked ? "clicked" : "cut off by Tab");
        ASSERT_NO_FATAL_FAILURE(restart({"mnuserportterm"}));
        ASSERT_NO_FATAL_FAILURE(focus(control("Check1")));
        spacePress();
        ASSERT_TRUE(settled());
        if (clicked) {
            spaceRelease();
            ASSERT_TRUE(settled());
        }
        QTest::keyClick(window(), Qt::Key_Tab);
        ASSERT_TRUE(settled());
        ASSERT_EQ(QApplication::focusWidget(), control("Check2"));
        const Entries ended = outcome();
        EXPECT_EQ(count(ended, "["), 1u);
        QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(settled());
        ASSERT_EQ(QApplication::focusWidget(), control("Check1"));
        QTest::keyClick(window(), Qt::Key_Tab);
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome(), ended);
    }
}
