// The workspace follows the focus: a control that the keyboard gives the focus
// to is scrolled into view, just so far; a click scrolls nothing. Shown with
// PreFader Levels, whose lower row of strips reaches below the workspace's
// edge at the main window's start size.

#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "levels/LevelStrip.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class WorkspaceFocusTest : public MainFormFixture {
protected:
    WorkspaceFocusTest() : MainFormFixture(5) {}

    // PreFader Levels opened and read in a workspace of `size`, the main
    // window holding the focus, the workspace's scroll bars shown as its
    // windows need them.
    qk::LevelStripForm* openPreFaderLevels(QSize size) {
        main->resize(main->size() + size - area()->size());
        if (!QTest::qWaitFor([&] { return area()->size() == size; })) return nullptr;
        activate();
        if (HasFatalFailure()) return nullptr;
        auto* form = openFromMenu<qk::LevelStripForm>("mnuPreFaderLevel");
        if (!form) return nullptr;
        answers::answerReads(fake, {{"02", "4000"}});
        const auto fitted = [](const QScrollBar* bar) { return bar->isVisible() == (bar->maximum() > bar->minimum()); };
        const bool settled = QTest::qWaitFor([&] { return fitted(vertical()) && fitted(horizontal()); });
        return form->walkFinished() && settled ? form : nullptr;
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
// on to the next strip's fader brings that one wholly into view, its lower
// edge on the workspace's. The window itself is not scrolled to.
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
    EXPECT_EQ(inView(next).bottom(), view().bottom());
    EXPECT_EQ(scrolled().x(), start.x());

    // The window itself taking the focus leaves the workspace where it stands,
    // with the window's title bar in view.
    vertical()->setValue(0);
    form->setFocus();
    ASSERT_TRUE(form->hasFocus());
    EXPECT_EQ(scrolled(), start);
}

// Tab once round the window and Shift+Tab once back, in main windows of three
// sizes: the start size; a shorter one, where the lower row and the upper row
// are not in view together; and a small one, where a fader is taller than
// the view and the strips' row wider. Each control the focus reaches comes
// into view (a fader taller than the view with its top on the view's top),
// and the workspace moves only as far as that takes: not at all for a control
// in view already, and for one that was not, until its edge meets the view's.
TEST_F(WorkspaceFocusTest, TabAndShiftTabBringEachControlIntoViewJustSoFar) {
    const struct {
        QSize size;
        bool scrollsBack;  // Shift+Tab into the upper row scrolls back up
        bool sideways;     // the row scrolls sideways
    } sizes[] = {
        {kStartSize, false, false},
        {QSize(1192, 560), true, false},
        {QSize(700, 250), true, true},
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
                // Along each axis: left alone when in view already, else brought
                // in until its edge meets the view's; its near edge when it is
                // longer than the view.
                const auto axis = [](int wasFirst, int wasLast, int first, int last, int seenFirst, int seenLast) {
                    if (wasFirst >= seenFirst && wasLast <= seenLast) return first == wasFirst;
                    if (last - first > seenLast - seenFirst) return first == seenFirst;
                    return first >= seenFirst && last <= seenLast && (first == seenFirst || last == seenLast);
                };
                EXPECT_TRUE(axis(was.left(), was.right(), now.left(), now.right(), seen.left(), seen.right()));
                EXPECT_TRUE(axis(was.top(), was.bottom(), now.top(), now.bottom(), seen.top(), seen.bottom()));
                const QPoint moved = scrolled() - from;
                if (seen.contains(was)) {
                    EXPECT_EQ(moved, QPoint(0, 0));
                }
                down += moved.y() > 0;
                up += moved.y() < 0;
                sideways += moved.x() != 0;
            }
        }
        EXPECT_GT(down, 0);
        EXPECT_EQ(up > 0, row.scrollsBack);
        EXPECT_EQ(sideways > 0, row.sideways);
    }
}

}  // namespace
