// The workspace follows the keyboard: a control that Tab, Shift+Tab or the
// program gives the focus to is scrolled into view, with what stands round it;
// a click scrolls nothing, and neither does the focus coming back to where it
// was. Shown with PreFader Levels, whose lower row of strips reaches below the
// workspace's edge at the main window's start size, and a routing window,
// wider than the workspace.

#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "levels/LevelStrip.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

class WorkspaceFocusTest : public MainFormFixture {
protected:
    WorkspaceFocusTest() : MainFormFixture(5) {}

    // The window of `item` opened and read in a workspace of `size`, the main
    // window active, the workspace's scroll bars shown as its windows need
    // them.
    template <class Form>
    Form* openRead(const char* item, QSize size, const answers::Payloads& payloads) {
        main->resize(main->size() + size - area()->size());
        if (!QTest::qWaitFor([&] { return area()->size() == size; })) return nullptr;
        activate();
        if (HasFatalFailure()) return nullptr;
        auto* form = openFromMenu<Form>(item);
        if (!form) return nullptr;
        answers::answerReads(fake, payloads);
        const auto fitted = [](const QScrollBar* bar) { return bar->isVisible() == (bar->maximum() > bar->minimum()); };
        return QTest::qWaitFor([&] { return fitted(vertical()) && fitted(horizontal()); }) ? form : nullptr;
    }
    qk::LevelStripForm* openPreFaderLevels(QSize size) {
        auto* form = openRead<qk::LevelStripForm>("mnuPreFaderLevel", size, {{"02", "4000"}});
        return form && form->walkFinished() ? form : nullptr;
    }

    QMdiArea* area() const { return main->mdiArea(); }
    QScrollBar* vertical() const { return area()->verticalScrollBar(); }
    QScrollBar* horizontal() const { return area()->horizontalScrollBar(); }
    // Where `w` stands in the workspace's view.
    QRect inView(const QWidget* w) const { return QRect(w->mapTo(area()->viewport(), QPoint(0, 0)), w->size()); }
    QRect view() const { return area()->viewport()->rect(); }
    bool whollyInView(const QWidget* w) const { return view().contains(inView(w)); }
    QPoint scrolled() const { return QPoint(horizontal()->value(), vertical()->value()); }

    fakes::FakePlatform fake;
};

const QSize kStartSize(1192, 861);

// The tester's way: a click on the part in sight of a lower strip's fader
// gives it the focus and leaves the workspace where the window opened it; Tab
// on to the next strip's fader brings that one wholly into view with what
// stands below it, down to the window's lower edge. The window itself is not
// scrolled to.
TEST_F(WorkspaceFocusTest, AClickScrollsNothingAndTabIntoTheLowerRowBringsTheFaderIntoView) {
    qk::LevelStripForm* form = openPreFaderLevels(kStartSize);
    ASSERT_TRUE(form);
    const int lower = 24;
    qk::Fader* clicked = form->fader(lower);
    ASSERT_FALSE(whollyInView(clicked));
    const QPoint start = scrolled();
    EXPECT_EQ(start, QPoint(0, 0));

    const QRect arrow = clicked->partRect(QStyle::SC_ScrollBarSubLine);
    ASSERT_TRUE(view().contains(inView(clicked).topLeft() + arrow.center()));
    QTest::mouseClick(clicked, Qt::LeftButton, {}, arrow.center());
    ASSERT_TRUE(clicked->hasFocus());
    EXPECT_EQ(scrolled(), start);
    EXPECT_FALSE(whollyInView(clicked));

    QTest::keyClick(clicked, Qt::Key_Tab);
    ASSERT_TRUE(form->textBox(lower + 1)->hasFocus());
    EXPECT_EQ(scrolled(), start);  // in view already
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    qk::Fader* next = form->fader(lower + 1);
    ASSERT_TRUE(next->hasFocus());
    EXPECT_TRUE(whollyInView(next));
    EXPECT_EQ(scrolled().y(), vertical()->maximum());
    EXPECT_EQ(scrolled().x(), start.x());

    // The window itself taking the focus leaves the workspace where it stands,
    // with the window's title bar in view.
    vertical()->setValue(0);
    form->setFocus();
    ASSERT_TRUE(form->hasFocus());
    EXPECT_EQ(scrolled(), start);
}

// A fader that the keyboard brought into view, then scrolled away from with
// the scroll bar: the focus that comes back to it from the menu bar, a menu,
// or another window (a box, another program) leaves the workspace where the
// user put it. The program giving the focus to another control scrolls to
// that one.
TEST_F(WorkspaceFocusTest, TheFocusComingBackToAControlScrollsNothing) {
    qk::LevelStripForm* form = openPreFaderLevels(kStartSize);
    ASSERT_TRUE(form);
    qk::Fader* fader = form->fader(25);
    std::unique_ptr<QMenu> menu;
    QWidget other;
    const struct {
        const char* way;
        std::function<void()> awayAndBack;
    } ways[] = {
        {"F10, then Escape",
         [&] {
             QTest::keyClick(window(), Qt::Key_F10);
             ASSERT_TRUE(QTest::qWaitFor([&] { return main->menuBar()->hasFocus(); }));
             QTest::keyClick(window(), Qt::Key_Escape);
         }},
        {"a menu of the menu bar opened by a click and closed",
         [&] {
             QMenuBar* bar = main->menuBar();
             QAction* channelSettings = main->menuAction(QStringLiteral("mnuChannelSets"));
             ASSERT_TRUE(channelSettings && channelSettings->menu());
             const QPoint title = bar->actionGeometry(channelSettings).center();
             QTest::mouseClick(bar, Qt::LeftButton, {}, title);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
             // Closed by a click on its title again.
             QWidget* popup = QApplication::activePopupWidget();
             QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(bar->mapToGlobal(title)));
             ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
         }},
        {"a pop-up menu closed",
         [&] {
             menu = std::make_unique<QMenu>(main.get());
             menu->addAction(QStringLiteral("Item"));
             menu->popup(main->mapToGlobal(QPoint(100, 100)));
             ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu.get(); }));
             QTest::keyClick(menu.get(), Qt::Key_Escape);
         }},
        {"the program activated again",
         [&] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             activate();
         }},
    };
    for (const auto& row : ways) {
        SCOPED_TRACE(row.way);
        // Brought into view with Tab, then scrolled away with the scroll bar.
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }));
        form->textBox(25)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Tab);
        ASSERT_TRUE(fader->hasFocus());
        ASSERT_TRUE(whollyInView(fader));
        vertical()->triggerAction(QAbstractSlider::SliderToMinimum);
        ASSERT_FALSE(whollyInView(fader));
        const QPoint away = scrolled();

        ASSERT_NO_FATAL_FAILURE(row.awayAndBack());
        ASSERT_TRUE(QTest::qWaitFor([&] { return fader->hasFocus(); }));
        EXPECT_EQ(scrolled(), away);
    }

    // The program moving the focus on does scroll.
    qk::Fader* another = form->fader(24);
    ASSERT_FALSE(whollyInView(another));
    another->setFocus();
    EXPECT_TRUE(whollyInView(another));
}

// Tab from the last box of channel 24 to the first ALL button, the workspace
// where the box's focus put it or scrolled back to its left edge: the button
// is shown with its heading "ALL" whole beside it.
TEST_F(WorkspaceFocusTest, TabToARoutingWindowsRowButtonShowsItsHeading) {
    qk::ChildForm* form = openRead<qk::ChildForm>("mnuUtil1Main", kStartSize, {{"08", "0800"}});
    ASSERT_TRUE(form);
    auto* button = form->findChild<QPushButton*>(QStringLiteral("cmdCHALLM1_0"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }));
    QLabel* heading = nullptr;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text() == QLatin1String("ALL")) heading = label;
    ASSERT_TRUE(heading);

    for (bool scrolledBack : {false, true}) {
        SCOPED_TRACE(scrolledBack ? "scrolled back" : "where the box put it");
        form->findChild<QWidget*>(QStringLiteral("chkCH24M1_15"))->setFocus(Qt::TabFocusReason);
        if (scrolledBack) horizontal()->triggerAction(QAbstractSlider::SliderToMinimum);
        ASSERT_FALSE(whollyInView(heading));
        QTest::keyClick(window(), Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        EXPECT_TRUE(whollyInView(button));
        EXPECT_TRUE(whollyInView(heading));
    }
}

// Tab once round the window and Shift+Tab once back, in main windows of three
// sizes: the start size; a shorter one, where the lower row and the upper row
// are not in view together; and a small one, where a fader is taller than
// the view and the strips' row wider. Each control the focus reaches comes
// into view (a fader taller than the view with its top on the view's top);
// the workspace moves towards it, and not at all for one well inside the
// view. How far it moves is howFarToScroll's, tested in tests/widgets.
TEST_F(WorkspaceFocusTest, TabAndShiftTabBringEachControlIntoViewMovingTowardsIt) {
    const struct {
        QSize size;
        bool scrollsBack;  // Shift+Tab into the upper row scrolls back up
        int sideways;      // the least number of sideways moves
    } sizes[] = {
        // The window a few pixels wider than the workspace: a strip at either
        // side is shown with the window's edge.
        {kStartSize, false, 2},
        {QSize(1192, 560), true, 2},
        {QSize(700, 250), true, 20},
    };
    for (const auto& row : sizes) {
        SCOPED_TRACE(std::to_string(row.size.width()) + " x " + std::to_string(row.size.height()));
        // A main window made afresh.
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        qk::LevelStripForm* form = openPreFaderLevels(row.size);
        ASSERT_TRUE(form);
        std::map<QWidget*, QRect> before;
        for (int k = 0; k < form->stripCount(); ++k)
            for (QWidget* control : {static_cast<QWidget*>(form->textBox(k)), static_cast<QWidget*>(form->fader(k))})
                before[control] = {};
        int down = 0, up = 0, sideways = 0;
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            for (std::size_t step = 0; step < before.size(); ++step) {
                for (auto& [control, rect] : before) rect = inView(control);
                const QPoint from = scrolled();
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : form, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* control = QApplication::focusWidget();
                ASSERT_TRUE(before.count(control)) << step;
                const QRect was = before[control];
                const QRect now = inView(control);
                const QRect seen = view();
                SCOPED_TRACE(control->objectName().toStdString() + " " + std::to_string(step));
                // Along each axis: its near end on the view's when it is longer
                // than the view; else brought wholly in, the workspace moving on
                // only for a control reaching past the view's middle, back only
                // for one reaching before it, and not at all for one a quarter
                // of the view or more from either end.
                const auto axis = [](int wasFirst, int wasLast, int first, int last, int seenFirst, int seenLast) {
                    if (last - first > seenLast - seenFirst) return first == seenFirst;
                    const int moved = wasFirst - first;
                    const int middle = (seenFirst + seenLast) / 2;
                    const int quarter = (seenLast - seenFirst) / 4;
                    const bool wellInside = wasFirst >= seenFirst + quarter && wasLast <= seenLast - quarter;
                    return first >= seenFirst && last <= seenLast && (moved <= 0 || wasLast > middle) &&
                           (moved >= 0 || wasFirst < middle) && (moved == 0 || !wellInside);
                };
                EXPECT_TRUE(axis(was.left(), was.right(), now.left(), now.right(), seen.left(), seen.right()));
                EXPECT_TRUE(axis(was.top(), was.bottom(), now.top(), now.bottom(), seen.top(), seen.bottom()));
                const QPoint moved = scrolled() - from;
                down += moved.y() > 0;
                up += moved.y() < 0;
                sideways += moved.x() != 0;
            }
        }
        EXPECT_GT(down, 0);
        EXPECT_EQ(up > 0, row.scrollsBack);
        EXPECT_GE(sideways, row.sideways);
    }
}

}  // namespace
