// The eight-position switch setup and main/alt select windows opened through
// the main window's menu commands.

#include "FakePlatform.h"
#include "MainAltDriver.h"
#include "MainFormFixture.h"
#include "WheelDrive.h"
#include "widgets/Layout.h"
#include "switches/EightSwitchSetupForm.h"
#include "switches/MainAltSelectForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using Entries = std::vector<std::string>;
using Strings = std::vector<std::string>;

namespace {

// Runs the menu commands against a fake platform that records message boxes, port traffic and the
// hourglass, so a test can check the order of events: the box first, then the window, its port and
// its request. The number passed to the fixture is the address at the head of the frames, so 1
// gives "[01". Replies come when a test calls deliver, which lets it look at a window both before
// and after its data arrives. The records build up during a test, so they are cleared before a
// step whose own effect is to be counted.
class SwitchWindowsMenuTest : public MainFormFixture {
protected:
    SwitchWindowsMenuTest() : MainFormFixture(1) {}
    fakes::FakePlatform fake;
};

TEST_F(SwitchWindowsMenuTest, TheEightSwitchCommandWarnsWithNoWindowOpenThenOpensTheWindowAtItsFixedSize) {
    struct AtBox {
        int windows, ports;
        size_t sent;
    };
    std::vector<AtBox> atBox;
    // Runs while the box is still up, so the counts are those of that moment. Read after clickMenu
    // returns, they would already include the new window and its request.
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        atBox.push_back({int(main->loadedForms().size()), fake.openPortCount(), fake.wire.entries().size()});
    };
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuEightPosSw")));
    // Has to stop the test on failure, because the next lines index the first box.
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text,
              "Changing switch selections will cancel all Main/Alt Eight Switch Routing Selections");
    EXPECT_EQ(fake.boxes[0].title, "Warning");
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
    ASSERT_EQ(atBox.size(), 1u);
    EXPECT_EQ(atBox[0].windows, 0);
    EXPECT_EQ(atBox[0].ports, 0);
    EXPECT_EQ(atBox[0].sent, 0u);

    auto* form = dynamic_cast<qk::EightSwitchSetupForm*>(main->loadedForm(QStringLiteral("mnuEightPosSw")));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->formVisible());
    // The one request sent so far asks for 0A. Until its reply is delivered below, the hourglass
    // stays on.
    EXPECT_EQ(fake.wire.entries(), Entries{"[010A<CR>"});
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuEightPosSw"))->isEnabled());
    EXPECT_TRUE(fake.hourglass());

    // A fixed frame with no minimise or maximise, at the top left corner, whole
    // within the main window's client area at its start size.
    auto* frame = qobject_cast<QMdiSubWindow*>(form->frame());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(frame->geometry()));
    EXPECT_EQ(form->size(), widgets::twipsSize(15345, 7515));
    // Dragging its corner leaves it as it is.
    const QSize before = frame->size();
    // The mouse events go to the main window, so the point is mapped into its coordinates. Two
    // pixels in from the bottom right lands on the frame's edge, where a resizable window would
    // start a resize.
    const QPoint corner = frame->mapTo(main.get(), QPoint(frame->width() - 2, frame->height() - 2));
    QTest::mousePress(window(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(window(), corner + QPoint(20, 15));
    QTest::mouseMove(window(), corner + QPoint(40, 30));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, corner + QPoint(40, 30));
    EXPECT_EQ(frame->size(), before);

    // The reply repeats the address 01 and the code 0A, then carries the four digits 8103. Its
    // arrival makes the form editable and ends the hourglass.
    fake.port()->deliver("[010A8103\r");
    EXPECT_TRUE(form->editable());
    EXPECT_FALSE(fake.hourglass());

    // Closing the main window must also unload the child, enable its command again and release the
    // port.
    main->close();
    EXPECT_TRUE(main->loadedForms().isEmpty());
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuEightPosSw"))->isEnabled());
    EXPECT_EQ(fake.openPortCount(), 0);
}

TEST_F(SwitchWindowsMenuTest, TheMainAltCommandRemindsFirstThenOpensTheWindowAtTheTopLeftWithinTheArea) {
    std::vector<int> loadedAtBox;
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        loadedAtBox.push_back(int(main->loadedForms().size()) + fake.openPortCount());
    };
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuMainAltSel")));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, QStringLiteral("Perform Eight Position Switch Setup Before Proceeding"));
        EXPECT_TRUE(fake.boxes[0].title.isEmpty());
        EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
        // Windows and open ports are added into one number. Neither can be negative, so a single 0
        // shows that both were zero when the box came up.
        EXPECT_EQ(loadedAtBox, std::vector<int>{0});

        auto* form = qobject_cast<qk::MainAltSelectForm*>(main->loadedForm(QStringLiteral("mnuMainAltSel")));
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->formVisible());
        EXPECT_EQ(fake.wire.entries(), Entries{"[010A<CR>"});
        EXPECT_FALSE(main->menuAction(QStringLiteral("mnuMainAltSel"))->isEnabled());
        EXPECT_EQ(form->frame()->geometry(), QRect(QPoint(0, 0), widgets::twipsSize(16020, 9870)));
        // Every control can be reached at the main window's start size.
        EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(form->frame()->geometry()));

        // Shown every time the command is chosen.
        ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuAbout")));
        // Choosing another command has unloaded the window and closed its port. The second pass
        // relies on this, since the command is disabled while its window is open.
        EXPECT_TRUE(main->menuAction(QStringLiteral("mnuMainAltSel"))->isEnabled());
        EXPECT_EQ(fake.openPortCount(), 0);
        // Without these clears the second pass would find two boxes and two requests where it
        // expects one of each.
        fake.boxes.clear();
        fake.wire.clear();
        loadedAtBox.clear();
    }
}

// In a main window smaller than the main/alt window the area scrolls, and the
// wheel over the lists and boxes of a row scrolls it as over the background.
TEST_F(SwitchWindowsMenuTest, TheWheelOverTheMainAltControlsScrollsTheAreaAndChangesNothing) {
    main->resize(1000, 450);
    auto* form = openFromMenu<qk::MainAltSelectForm>("mnuMainAltSel");
    ASSERT_TRUE(form);
    // Gives the bus as two upper-case hex digits, so bus 10 becomes "0A".
    auto code = [](int bus) { return QByteArray::number(bus, 16).toUpper().rightJustified(2, '0'); };
    fake.port()->deliver("[010A0000\r");
    for (int bus = 1; bus <= qk::MainAltSelectForm::kBuses; ++bus) fake.port()->deliver("[0106" + code(bus) + "00\r");
    // The data 0C2A fills the lists of a row: 0C is 12, shown as "Channel 12", and 2A yields the
    // other three texts.
    for (int bus = 1; bus <= qk::MainAltSelectForm::kBuses; ++bus)
        fake.port()->deliver("[0107" + code(bus) + "0C2A\r");
    ASSERT_TRUE(form->conditionsRead(10));
    const Strings row3{"Channel 12", "Input B", "Cue On", "Channel On"};
    ASSERT_EQ(drive::shown(*form, 3), row3);
    // Drops the requests made while loading, so that anything found on the wire at the end was
    // caused by the wheel.
    fake.wire.clear();

    QScrollBar* area = main->mdiArea()->verticalScrollBar();
    // With no scroll range the wheel could not move the area, and the checks below would mean
    // nothing.
    ASSERT_GT(area->maximum(), 0);
    QWidget* const controls[] = {form->list(3, 0), form->list(3, 2), form->list(3, 3), form->box(3, 4)};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // A fatal failure inside the helper only returns from the helper. The wrapper makes it end
        // this test too.
        ASSERT_NO_FATAL_FAILURE(drive::expectWheelScrollsArea(control, area, 3));
        // Nor does the wheel give it the focus, for the next key to change it.
        EXPECT_NE(main->focusWidget(), control);
    }
    // Compares the row with its texts from before the wheel, so a list that took a step would show
    // up here.
    EXPECT_EQ(drive::shown(*form, 3), row3);
    EXPECT_TRUE(drive::ticked(*form, 3).empty());
    EXPECT_TRUE(fake.wire.entries().empty());
}

}  // namespace
