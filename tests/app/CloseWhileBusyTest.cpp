// A window asked to close while a handler sends or pauses closes once that
// handler has finished: a read-back stops between two replies, a write
// sequence runs to its end first. The asking comes as the windowing system
// queues it while the program sleeps in a pause.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "QueuedInput.h"
#include "levels/FactoryPresetsForm.h"
#include "levels/LevelStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CloseWhileBusyTest : public MainFormFixture {
protected:
    CloseWhileBusyTest() : MainFormFixture(5) {}

    void SetUp() override {
        MainFormFixture::SetUp();
        activate();
    }

    static QMdiSubWindow* frameOf(qk::ChildForm* form) { return qobject_cast<QMdiSubWindow*>(form->frame()); }

    // The middle of a button of the frame's title bar, where the style draws it.
    static QPoint titleBarButton(QMdiSubWindow* frame, QStyle::SubControl button) {
        QStyleOptionTitleBar bar;
        bar.initFrom(frame);
        bar.titleBarFlags = frame->windowFlags();
        bar.rect = QRect(0, 0, frame->width(), frame->widget()->y());
        const QRect drawn = frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, button, frame);
        EXPECT_FALSE(drawn.isEmpty());
        return drawn.center();
    }

    // A click of `which` button at `at` as the windowing system queues it for
    // its window `w`, which passes it on to the widget there.
    static void queueClick(QWindow* w, QPoint at, Qt::MouseButton which = Qt::LeftButton) {
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : which;
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? which : Qt::NoButton;
            QCoreApplication::postEvent(w, new QMouseEvent(type, at, at, w->mapToGlobal(QPointF(at)), button, held,
                                                           Qt::NoModifier));
        }
    }
    // A key pressed and let go, for the widget that holds the keyboard (the
    // main window when none does).
    void queueKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        queued::key(focus ? focus : main.get(), key, modifiers);
    }
    // A click on a button of the frame's title bar.
    void queueTitleBarClick(QMdiSubWindow* frame, QStyle::SubControl button, Qt::MouseButton which = Qt::LeftButton) {
        queueClick(main->windowHandle(), frame->mapTo(main.get(), titleBarButton(frame, button)), which);
    }
    // The frame's window menu, open, its Close the active entry.
    static QMenu* openWindowMenu(QMdiSubWindow* frame) {
        frame->showSystemMenu();
        QMenu* menu = frame->systemMenu();
        if (!QTest::qWaitForWindowExposed(menu)) return nullptr;
        menu->setActiveAction(closeEntry(menu));
        return menu;
    }
    static QAction* closeEntry(QMenu* menu) { return entry(menu, "&Close"); }
    static QAction* entry(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    // Opens the pre-fader window (and its window menu when `menuOpen`) and
    // answers its read requests, each reply moving a fader and so taking a
    // pause, until the window asks for nothing more or is gone; `during` runs
    // in the pause after the fifteenth reply.
    QPointer<qk::LevelStripForm> readBack(bool menuOpen, const std::function<void(QMdiSubWindow*)>& during) {
        QPointer<qk::LevelStripForm> levels = openFromMenu<qk::LevelStripForm>("mnuPreFaderLevel");
        if (!levels) return levels;
        QMdiSubWindow* frame = frameOf(levels);
        if (menuOpen) {
            EXPECT_TRUE(openWindowMenu(frame));
        }
        fake.pauses = 0;
        fake.duringPause = [&](int) {
            if (fake.pauses == 15) during(frame);
        };
        for (int reply = 0; reply < 100 && levels; ++reply) {
            std::string line = fake.wire.frames().back();
            line.resize(line.size() - 4);  // "<CR>"
            const std::size_t sent = fake.wire.frames().size();
            fake.port()->deliver(QByteArray::fromStdString(line + "4000\r"));
            EXPECT_TRUE(queued::allHandled());
            if (fake.wire.frames().size() == sent) break;
        }
        fake.duringPause = nullptr;
        return levels;
    }

    // Each way of asking a window to close, made while a pause runs; the
    // window menu is opened before the handler starts.
    struct Request {
        const char* what;
        bool menuOpen;
        std::function<void(QMdiSubWindow*)> ask;
        bool mainWindowCloses;
    };
    std::vector<Request> requests() {
        return {
            {"Ctrl+F4", false, [this](QMdiSubWindow*) { queueKey(Qt::Key_F4, Qt::ControlModifier); }, false},
            {"Ctrl+W", false, [this](QMdiSubWindow*) { queueKey(Qt::Key_W, Qt::ControlModifier); }, false},
            {"a click on the close box", false,
             [this](QMdiSubWindow* f) { queueTitleBarClick(f, QStyle::SC_TitleBarCloseButton); }, false},
            {"a click on the window menu's Close", true,
             [](QMdiSubWindow* f) {
                 QMenu* menu = f->systemMenu();
                 queueClick(menu->windowHandle(), menu->actionGeometry(closeEntry(menu)).center());
             },
             false},
            {"Return on the window menu's Close", true,
             [](QMdiSubWindow* f) { queued::key(f->systemMenu(), Qt::Key_Return); }, false},
            {"the keypad's Enter on the window menu's Close", true,
             [](QMdiSubWindow* f) { queued::key(f->systemMenu(), Qt::Key_Enter, Qt::KeypadModifier); }, false},
            {"the main window's close", false,
             [this](QMdiSubWindow*) { QCoreApplication::postEvent(main->windowHandle(), new QCloseEvent); },
             true},
        };
    }

    fakes::FakePlatform fake;
};

// The pre-fader window's read-back, each reply moving a fader and taking its
// pause: asked to close during the pause after the fifteenth reply, the
// window unloads once that reply's handler has sent the sixteenth request,
// and nothing more goes out.
TEST_F(CloseWhileBusyTest, AWindowAskedToCloseDuringAReadBackClosesBetweenTwoReplies) {
    for (const Request& request : requests()) {
        SCOPED_TRACE(request.what);
        readBack(request.menuOpen, request.ask);
        EXPECT_EQ(fake.pauses, 15);
        EXPECT_EQ(form("mnuPreFaderLevel"), nullptr);
        EXPECT_EQ(fake.wire.frames().size(), 16u);
        EXPECT_EQ(fake.wire.frames().back(), "[050210<CR>");
        EXPECT_EQ(fake.openPortCount(), 0);
        EXPECT_EQ(main->isVisible(), !request.mainWindowCloses);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        fake.wire.clear();
    }
}

// What else the user does on a window's frame while a pause runs is dropped
// as ever, a press of another button than the left on the close box too: the
// window stays as it is, the focus where it was, and its read-back goes on to
// its end.
TEST_F(CloseWhileBusyTest, OtherPressesOnTheFrameAreStillDropped) {
    const struct {
        const char* what;
        bool menuOpen;
        std::function<void(QMdiSubWindow*)> press;
    } presses[] = {
        {"a click on the maximize box", false,
         [this](QMdiSubWindow* f) { queueTitleBarClick(f, QStyle::SC_TitleBarMaxButton); }},
        {"a click on the minimize box", false,
         [this](QMdiSubWindow* f) { queueTitleBarClick(f, QStyle::SC_TitleBarMinButton); }},
        {"a right click on the close box", false,
         [this](QMdiSubWindow* f) { queueTitleBarClick(f, QStyle::SC_TitleBarCloseButton, Qt::RightButton); }},
        {"a middle click on the close box", false,
         [this](QMdiSubWindow* f) { queueTitleBarClick(f, QStyle::SC_TitleBarCloseButton, Qt::MiddleButton); }},
        {"a click on the window menu's Maximize", true,
         [](QMdiSubWindow* f) {
             QMenu* menu = f->systemMenu();
             queueClick(menu->windowHandle(), menu->actionGeometry(entry(menu, "Ma&ximize")).center());
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        QPointer<QWidget> focus;
        const QPointer<qk::LevelStripForm> levels = readBack(p.menuOpen, [&](QMdiSubWindow* f) {
            focus = QApplication::focusWidget();
            p.press(f);
        });
        ASSERT_TRUE(levels);
        EXPECT_TRUE(levels->walkFinished());
        EXPECT_EQ(form("mnuPreFaderLevel"), levels);
        EXPECT_FALSE(frameOf(levels)->isMaximized() || frameOf(levels)->isMinimized());
        EXPECT_TRUE(focus);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        fake.wire.clear();
    }
}

// The factory presets sequence is one handler: asked to close at its
// hundredth pause, the window stays for all 637 frames and their pauses and
// closes after the last.
TEST_F(CloseWhileBusyTest, AWindowAskedToCloseDuringAWriteSequenceClosesAfterItsLastFrame) {
    for (const Request& request : requests()) {
        SCOPED_TRACE(request.what);
        auto* presets = openFromMenu<qk::FactoryPresetsForm>("mnuFactoryPresets");
        ASSERT_TRUE(presets);
        for (int i = 0; i < 10; ++i) drive::click(presets->box(i));
        if (request.menuOpen) {
            ASSERT_TRUE(openWindowMenu(frameOf(presets)));
        }
        fake.wire.clear();
        fake.pauses = 0;
        int pausesWithTheWindow = 0;
        fake.duringPause = [&](int) {
            if (form("mnuFactoryPresets") == presets) ++pausesWithTheWindow;
            if (fake.pauses == 100) request.ask(frameOf(presets));
        };
        presets->proceedButton()->click();
        EXPECT_EQ(form("mnuFactoryPresets"), presets);
        ASSERT_TRUE(queued::allHandled());
        fake.duringPause = nullptr;
        EXPECT_EQ(fake.wire.frames().size(), 637u);
        EXPECT_EQ(pausesWithTheWindow, 637);
        EXPECT_EQ(form("mnuFactoryPresets"), nullptr);
        EXPECT_EQ(main->isVisible(), !request.mainWindowCloses);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
    }
}

}  // namespace
