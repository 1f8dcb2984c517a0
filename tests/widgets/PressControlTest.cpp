// The check box that the mouse and the space bar press, on its own in a
// window, with handlers that log what runs: a refused space bar press gets no
// release, and a taken one whose release cannot reach the box any more gets
// it once, after the handler that cut it off. Keys go to the window as the
// windowing system hands them over.

#include "RestartableTest.h"
#include "platform/ModalGuard.h"
#include "widgets/PressControl.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class PressControlTest : public RestartableTest {
protected:
    void SetUp() override {
        log.clear();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        box = new widgets::PressCheckBox(
            [this] {
                log.push_back(takes ? "press" : "press refused");
                return takes;
            },
            [this] { log.push_back(std::string("release ") + (box->isChecked() ? "ticked" : "unticked")); },
            window.get());
        other = new widgets::PressCheckBox([] { return true; }, [] {}, window.get());
        layout->addWidget(box);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([this] { return box->hasFocus(); }));
    }

    void space(QEvent::Type type) {
        if (type == QEvent::KeyPress)
            QTest::keyPress(window->windowHandle(), Qt::Key_Space);
        else
            QTest::keyRelease(window->windowHandle(), Qt::Key_Space);
    }

    std::unique_ptr<QWidget> window;
    widgets::PressCheckBox* box = nullptr;
    widgets::PressCheckBox* other = nullptr;
    bool takes = true;
    Log log;
    std::unique_ptr<QMenu> menu;
};

}  // namespace

TEST_F(PressControlTest, ARefusedSpaceBarPressChangesNothingAndGetsNoRelease) {
    takes = false;
    space(QEvent::KeyPress);
    EXPECT_FALSE(box->isDown());
    space(QEvent::KeyRelease);
    EXPECT_EQ(log, Log{"press refused"});
    EXPECT_FALSE(box->isChecked());

    // The next press, taken, is a click as usual.
    takes = true;
    space(QEvent::KeyPress);
    EXPECT_TRUE(box->isDown());
    space(QEvent::KeyRelease);
    EXPECT_EQ(log, (Log{"press refused", "press", "release ticked"}));
}

// The focus moved on, the box hidden or disabled, or a menu popped up while
// the key is held, by a handler that runs meanwhile: the box goes up without a click, and its
// release runs once that handler has ended, never inside it. The key's own
// release, wherever it lands, does nothing more.
TEST_F(PressControlTest, ASpaceBarPressCutOffFromItsReleaseIsReleasedOnceAfterTheHandler) {
    const struct {
        const char* name;
        std::function<void()> cutOff;
    } endings[] = {
        {"the focus moves on", [this] { other->setFocus(Qt::TabFocusReason); }},
        {"the window's focus goes", [this] { box->clearFocus(); }},
        {"the box is hidden", [this] { box->hide(); }},
        {"the box is disabled", [this] { box->setEnabled(false); }},
        {"a menu pops up", [this] {
             menu = std::make_unique<QMenu>();
             menu->addAction(QStringLiteral("Item"));
             menu->popup(window->mapToGlobal(QPoint(0, 0)));
         }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        space(QEvent::KeyPress);
        ASSERT_TRUE(box->isDown());
        {
            const platform::ModalGuard handler;
            ending.cutOff();
            EXPECT_FALSE(box->isDown());
            EXPECT_EQ(log, Log{"press"});
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return log.size() == 2; }));
        EXPECT_EQ(log, (Log{"press", "release unticked"}));
        space(QEvent::KeyRelease);
        EXPECT_TRUE(QTest::qWaitFor([] { return !platform::ModalGuard::active(); }));
        EXPECT_EQ(log, (Log{"press", "release unticked"}));
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(other->isChecked());
        menu.reset();
    }

    // Two presses cut off within one handler get a release each.
    ASSERT_NO_FATAL_FAILURE(startAfresh());
    {
        const platform::ModalGuard handler;
        for (int i = 0; i < 2; ++i) {
            box->setFocus(Qt::TabFocusReason);
            space(QEvent::KeyPress);
            other->setFocus(Qt::TabFocusReason);
        }
        EXPECT_EQ(log, (Log{"press", "press"}));
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return log.size() == 4; }));
    EXPECT_EQ(log, (Log{"press", "press", "release unticked", "release unticked"}));
}
