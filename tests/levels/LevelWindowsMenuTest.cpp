// The level windows reached through the main window's menus.

#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "WheelDrive.h"
#include "levels/LevelStrip.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

namespace {

class LevelWindowsMenuTest : public MainFormFixture {
protected:
    LevelWindowsMenuTest() : MainFormFixture(5) {}

    // Answers every read request of the window's walk with `value`, then
    // forgets what went over the wire.
    void answerWalk(qk::LevelStripForm* form, const std::string& value) {
        answers::answerReadsWith(fake, value);
        ASSERT_TRUE(form->walkFinished());
        fake.wire.clear();
    }

    fakes::FakePlatform fake;
};

// The level windows, each with a strip that stays in view while the area
// scrolls, and the value that its walk reads for every register.
const struct {
    const char* item;
    int strip;
    std::string value;
} kLevelWindows[] = {
    {"mnuPreFaderLevel", 30, "4000"},
    {"mnuOutputLevel", 7, "4000"},
    {"mnuChanInputATrims", 30, "8080"},
    {"mnuChanInputBTrims", 40, "8080"},
};

TEST_F(LevelWindowsMenuTest, EachCommandOpensItsWindowAloneAndDisablesItsItem) {
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuPreFaderLevel")));
    qk::ChildForm* preFader = main->loadedForm(QStringLiteral("mnuPreFaderLevel"));
    ASSERT_TRUE(preFader);
    EXPECT_EQ(preFader->windowTitle(), QStringLiteral("PreFader Levels"));
    EXPECT_TRUE(preFader->formVisible());
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuPreFaderLevel"))->isEnabled());
    EXPECT_THAT(fake.wire.entries(), ElementsAre("[050201<CR>"));
    EXPECT_TRUE(fake.boxes.empty());

    fake.wire.clear();
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuOutputLevel")));
    EXPECT_EQ(main->loadedForms().size(), 1);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuPreFaderLevel"))->isEnabled());
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuOutputLevel"))->isEnabled());
    EXPECT_EQ(main->loadedForm(QStringLiteral("mnuOutputLevel"))->windowTitle(), QStringLiteral("Output Levels"));
    EXPECT_THAT(fake.wire.entries(), ElementsAre("[050401<CR>"));

    const struct {
        const char* item;
        const char* caption;
        const char* request;
        const char* previous;
    } trims[] = {
        {"mnuChanInputATrims", "Input A Level Trims", "[050301<CR>", "mnuOutputLevel"},
        {"mnuChanInputBTrims", "Input B Level Trims", "[050319<CR>", "mnuChanInputATrims"},
    };
    for (const auto& row : trims) {
        SCOPED_TRACE(row.item);
        const QString item = QString::fromLatin1(row.item);
        fake.wire.clear();
        ASSERT_TRUE(main->clickMenu(item));
        ASSERT_EQ(main->loadedForms().size(), 1);
        EXPECT_EQ(main->loadedForm(item)->windowTitle(), QString::fromLatin1(row.caption));
        EXPECT_TRUE(main->loadedForm(item)->formVisible());
        EXPECT_EQ(fake.openPortCount(), 1);
        EXPECT_FALSE(main->menuAction(item)->isEnabled());
        EXPECT_TRUE(main->menuAction(QString::fromLatin1(row.previous))->isEnabled());
        EXPECT_THAT(fake.wire.entries(), ElementsAre(row.request));
    }
}

// At the main window's start size every level window is taller than its
// area, and the wheel is how the user brings the lower strips into view.
TEST_F(LevelWindowsMenuTest, TheWheelOverAFaderScrollsTheAreaAndMovesNoFader) {
    QScrollBar* area = main->mdiArea()->verticalScrollBar();
    for (const auto& window : kLevelWindows) {
        SCOPED_TRACE(window.item);
        qk::LevelStripForm* form = openFromMenu<qk::LevelStripForm>(window.item);
        ASSERT_TRUE(form);
        answerWalk(form, window.value);
        qk::Fader* fader = form->fader(window.strip);
        ASSERT_TRUE(fader->isEnabled());
        const int position = fader->position();
        ASSERT_GT(area->maximum(), 0);
        ASSERT_NO_FATAL_FAILURE(drive::expectWheelScrollsArea(fader, area, 5));

        EXPECT_EQ(fader->position(), position);
        EXPECT_TRUE(fake.wire.entries().empty());
        // A key still steps it, and writes.
        QTest::keyClick(fader, Qt::Key_Down);
        EXPECT_NE(fader->position(), position);
        EXPECT_EQ(fake.wire.frames().size(), 1u);
    }
}

// No caret blinks in a window that stands idle: the window itself has the
// focus when it opens, not a strip's text box.
TEST_F(LevelWindowsMenuTest, AWindowOpensWithNoTextBoxFocused) {
    ASSERT_NO_FATAL_FAILURE(activate());
    for (const auto& window : kLevelWindows) {
        SCOPED_TRACE(window.item);
        qk::LevelStripForm* form = openFromMenu<qk::LevelStripForm>(window.item);
        ASSERT_TRUE(form);
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step == 0 ? "opened" : "read");
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            EXPECT_FALSE(qobject_cast<QPlainTextEdit*>(focus)) << focus->metaObject()->className();
            EXPECT_TRUE(focus == form || focus->isAncestorOf(form)) << focus->metaObject()->className();
            for (int k = 0; k < form->stripCount(); ++k) EXPECT_FALSE(form->textBox(k)->hasFocus()) << k;
            answerWalk(form, window.value);
        }
        // A click in a text box still gives it the focus.
        QTest::mouseClick(form->textBox(3)->viewport(), Qt::LeftButton);
        EXPECT_TRUE(form->textBox(3)->hasFocus());
    }
}

// Tab and Shift+Tab move on from a strip's text box and type nothing into it.
TEST_F(LevelWindowsMenuTest, TabAndShiftTabMoveOnFromATextBoxAndLeaveItsText) {
    ASSERT_NO_FATAL_FAILURE(activate());
    for (const auto& window : kLevelWindows) {
        SCOPED_TRACE(window.item);
        qk::LevelStripForm* form = openFromMenu<qk::LevelStripForm>(window.item);
        ASSERT_TRUE(form);
        answerWalk(form, window.value);
        const int k = window.strip;
        qk::StripTextBox* box = form->textBox(k + 1);
        // Shift+Tab comes as Backtab, as the keyboard sends it.
        for (bool back : {false, true}) {
            SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
            // A click on a fader's arrow gives it the focus, and Tab takes that
            // on to the next strip's text box.
            QTest::mouseClick(form->fader(k), Qt::LeftButton, {},
                              form->fader(k)->partRect(QStyle::SC_ScrollBarSubLine).center());
            ASSERT_TRUE(form->fader(k)->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(box->hasFocus());
            const QString text = box->toPlainText();
            if (back)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_FALSE(box->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), back ? form->fader(k) : form->fader(k + 1));
            EXPECT_EQ(box->toPlainText(), text);
        }
    }
}

// Rows of `shown` that differ from the same rows of `plain` somewhere.
int rowsThatDiffer(const QImage& shown, const QImage& plain) {
    int rows = 0;
    for (int y = 0; y < shown.height(); ++y)
        rows += std::memcmp(shown.constScanLine(y), plain.constScanLine(y), std::size_t(shown.bytesPerLine())) != 0;
    return rows;
}

// Of the ring of pixels `depth` in from the edges of `image`: how many are
// `colour`, and how many there are.
std::pair<int, int> highlightedInRing(const QImage& image, int depth, QRgb colour) {
    const QRect ring = image.rect().adjusted(depth, depth, -depth, -depth);
    int lit = 0, all = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x = ring.left(); x <= ring.right(); ++x)
            if (y == ring.top() || y == ring.bottom() || x == ring.left() || x == ring.right()) {
                ++all;
                lit += image.pixel(x, y) == colour;
            }
    return {lit, all};
}

QImage look(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The tester's way there: a click into a strip's text box, then Tab to its
// fader. The fader shows that it holds the focus all along its height, at the
// start size and enlarged by "Tile" in a large main window; once the focus
// moves on it looks, pixel for pixel, as it did before.
TEST_F(LevelWindowsMenuTest, AFaderThatHoldsTheFocusShowsIt) {
    ASSERT_NO_FATAL_FAILURE(activate());
    for (bool enlarged : {false, true}) {
        if (enlarged) main->resize(main->size() * 3 / 2);
        for (const auto& window : kLevelWindows) {
            SCOPED_TRACE(std::string(window.item) + (enlarged ? ", enlarged" : ""));
            qk::LevelStripForm* form = openFromMenu<qk::LevelStripForm>(window.item);
            ASSERT_TRUE(form);
            answerWalk(form, window.value);
            // A strip near the top left corner, on the screen however large the window.
            const int k = 3;
            qk::Fader* fader = form->fader(k);
            const QSize startSize = fader->size();
            if (enlarged) {
                ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuWTile")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return fader->height() > startSize.height() * 5 / 4; }));
            }
            const QImage unfocused = look(fader);

            QTest::mouseClick(form->textBox(k)->viewport(), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fader->hasFocus(); }));
            const QImage focused = look(fader);
            ASSERT_EQ(focused.size(), unfocused.size());
            EXPECT_EQ(rowsThatDiffer(focused, unfocused), focused.height());

            QTest::keyClick(fader, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fader->hasFocus(); }));
            EXPECT_TRUE(look(fader) == unfocused);
        }
    }
}

// What the screen shows of the part of `w` in sight, once it shows what `w`
// paints now; null when it never does.
QImage settledOnScreen(QWidget* w) {
    QImage shown;
    const QRect inSight = w->visibleRegion().boundingRect();
    const bool settled = QTest::qWaitFor([&] {
        QWidget* window = w->window();
        const QPoint at = w->mapTo(window, inSight.topLeft());
        shown = window->screen()
                    ->grabWindow(window->winId(), at.x(), at.y(), inSight.width(), inSight.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        return shown == look(w).copy(inSight);
    });
    return settled ? shown : QImage();
}

// A strip's text box that holds the focus shows it steadily, whatever its
// caret's blink shows: each look on the screen while it holds the focus, with
// the caret drawn and without it, has the frame exactly on the edges of the
// part in sight, the box's border and its viewport each drawing their piece
// in line. Once the focus moves on it looks, pixel for pixel, as it did
// before; the fader under it too.
TEST_F(LevelWindowsMenuTest, ATextBoxThatHoldsTheFocusShowsIt) {
    // A quick blink, so that both of its looks come soon.
    QStyleHints* hints = QApplication::styleHints();
    const auto flash = qScopeGuard([hints, time = hints->cursorFlashTime()] { hints->setCursorFlashTime(time); });
    hints->setCursorFlashTime(100);
    ASSERT_NO_FATAL_FAILURE(activate());
    for (bool enlarged : {false, true}) {
        if (enlarged) main->resize(main->size() * 3 / 2);
        for (const auto& window : kLevelWindows) {
            SCOPED_TRACE(std::string(window.item) + (enlarged ? ", enlarged" : ""));
            qk::LevelStripForm* form = openFromMenu<qk::LevelStripForm>(window.item);
            ASSERT_TRUE(form);
            answerWalk(form, window.value);
            const int k = 3;
            qk::StripTextBox* box = form->textBox(k);
            if (enlarged) {
                const QSize startSize = box->size();
                ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuWTile")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return box->height() > startSize.height() * 5 / 4; }));
            }
            const QImage unfocused = settledOnScreen(box);
            const QImage fader = settledOnScreen(form->fader(k));
            ASSERT_FALSE(unfocused.isNull());

            QTest::mouseClick(box->viewport(), Qt::LeftButton);
            ASSERT_TRUE(box->hasFocus());
            // Looks until the caret has blinked: at least two that differ.
            std::vector<QImage> looks;
            const auto sawBlink = [&] {
                const QImage now = settledOnScreen(box);
                if (std::find(looks.begin(), looks.end(), now) == looks.end()) looks.push_back(now);
                return looks.size() >= 2;
            };
            EXPECT_TRUE(QTest::qWaitFor(sawBlink, 5000));
            // The mark is a frame round the part in sight: its two outer rings of
            // pixels in the highlight colour all round, and none of the ring
            // inside them.
            const QRgb highlight = box->palette().color(QPalette::Highlight).rgb();
            for (const QImage& focused : looks) {
                ASSERT_EQ(focused.size(), unfocused.size());
                for (int depth : {0, 1, 2}) {
                    SCOPED_TRACE(depth);
                    const auto [lit, all] = highlightedInRing(focused, depth, highlight);
                    EXPECT_EQ(lit, depth < 2 ? all : 0);
                }
            }

            QTest::keyClick(box, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(settledOnScreen(box) == unfocused);
            EXPECT_TRUE(settledOnScreen(form->fader(k)) == fader);
        }
    }
}

}  // namespace
