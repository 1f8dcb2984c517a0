// The routing windows reached through the main window's menus.

#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "ReadAnswers.h"
#include "widgets/Layout.h"
#include "routing/UtilityBusRoutingForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

class RoutingWindowsTest : public MainFormFixture {
protected:
    RoutingWindowsTest() : MainFormFixture(1) {}
    fakes::FakePlatform fake;
};

TEST_F(RoutingWindowsTest, EachCommandLoadsItsOwnInstanceAndOnlyOneIsLoaded) {
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil3Alt")));
    qk::ChildForm* bus3 = main->loadedForm(QStringLiteral("mnuUtil3Alt"));
    ASSERT_TRUE(bus3);
    EXPECT_EQ(bus3->windowTitle(), QStringLiteral("Utility Bus 3 Alt Routing"));
    // Its frame in the main window holds it at the size it was laid out at.
    EXPECT_EQ(bus3->size(), widgets::twipsSize(18855, 7650));
    EXPECT_GE(bus3->frame()->width(), bus3->width());
    EXPECT_GE(bus3->frame()->height(), bus3->height());
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuUtil3Alt"))->isEnabled());
    EXPECT_THAT(fake.wire.entries(), ElementsAre("[01090301<CR>"));
    EXPECT_TRUE(fake.hourglass());

    fake.wire.clear();
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil10Main")));
    EXPECT_EQ(main->loadedForms().size(), 1);
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuUtil3Alt"))->isEnabled());
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuUtil10Main"))->isEnabled());
    EXPECT_EQ(main->loadedForm(QStringLiteral("mnuUtil10Main"))->windowTitle(),
              QStringLiteral("Utility Bus 10 Main Routing"));
    EXPECT_THAT(fake.wire.entries(), ElementsAre("[01080A01<CR>"));
}

TEST_F(RoutingWindowsTest, AtTheStartSizeTheAreaScrollsToTheAllColumn) {
    QMdiArea* area = main->mdiArea();
    ASSERT_EQ(area->size(), QSize(1192, 861));
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil1Main")));
    auto* routing = qobject_cast<qk::UtilityBusRoutingForm*>(main->loadedForm(QStringLiteral("mnuUtil1Main")));
    ASSERT_TRUE(routing);
    QWidget* frame = routing->frame();
    ASSERT_GT(frame->width(), area->width());  // so the ALL column starts out of sight

    QWidget* viewport = area->viewport();
    auto inView = [&](QWidget* w) {
        const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
        return viewport->rect().contains(r) && viewport->childAt(r.center()) == w;
    };
    // Moves the area's horizontal scroll bar to one end and waits for `w` to
    // come into view.
    QScrollBar* bar = area->horizontalScrollBar();
    auto scrollsIntoView = [&](QAbstractSlider::SliderAction end, QWidget* w) {
        return QTest::qWaitFor([&] {
            bar->triggerAction(end);
            return inView(w);
        });
    };
    EXPECT_FALSE(inView(routing->allButton(0)));

    ASSERT_TRUE(scrollsIntoView(QAbstractSlider::SliderToMaximum, routing->allButton(0)));
    for (qk::RoutingPoint k = 0; k < qk::kRoutingPoints; ++k)
        EXPECT_TRUE(inView(routing->allButton(k))) << "ALL button " << k;
    EXPECT_TRUE(inView(routing->box(24, qk::kRoutingPoints - 1)));
    // The right edge of the frame, where its title-bar buttons are, is in view too.
    EXPECT_LE(frame->geometry().right(), viewport->rect().right());
    // And back to the first channel.
    EXPECT_TRUE(scrollsIntoView(QAbstractSlider::SliderToMinimum, routing->box(1, 0)));
    EXPECT_EQ(frame->pos(), QPoint(0, 0));

    // The next window, opened while the area stands scrolled, starts at the
    // top left corner with the whole of it in reach.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil2Main")));
    routing = qobject_cast<qk::UtilityBusRoutingForm*>(main->loadedForm(QStringLiteral("mnuUtil2Main")));
    ASSERT_TRUE(routing);
    EXPECT_EQ(routing->frame()->pos(), QPoint(0, 0));
    EXPECT_TRUE(scrollsIntoView(QAbstractSlider::SliderToMaximum, routing->allButton(qk::kRoutingPoints - 1)));
    EXPECT_TRUE(scrollsIntoView(QAbstractSlider::SliderToMinimum, routing->box(1, 0)));
}

TEST_F(RoutingWindowsTest, AWindowWhosePortWillNotOpenIsNeverSeen) {
    fake.failingPorts = {1};
    QStringList seenDuringBox;
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        for (QMdiSubWindow* w : main->mdiArea()->subWindowList())
            if (w->isVisible()) seenDuringBox << w->widget()->objectName();
    };
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil2Alt")));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, QStringLiteral("PC Comm Port Not Available"));
    EXPECT_TRUE(seenDuringBox.isEmpty()) << seenDuringBox.join(' ').toStdString();

    // Afterwards only the COM port window shows; the routing window stays
    // loaded out of sight, its own item enabled, nothing sent.
    qk::ChildForm* routing = main->loadedForm(QStringLiteral("mnuUtil2Alt"));
    qk::ChildForm* comPort = main->loadedForm(QStringLiteral("mnuSelComPort"));
    ASSERT_TRUE(routing && comPort);
    EXPECT_FALSE(routing->formVisible());
    EXPECT_TRUE(comPort->formVisible());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), comPort->frame());
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuUtil2Alt"))->isEnabled());
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_FALSE(fake.hourglass());
}

// A slow console: Utility Bus 1 Main Routing is closed by Ctrl+F4 right after
// its second request and opened again at once, and the console's late answer
// to that request reaches the window opened again while its own first request
// waits. The answer names a channel of the same bus; it fills nothing and asks
// for nothing: one read-back, every channel asked once, in order.
TEST_F(RoutingWindowsTest, TheLateReplyOfTheClosedWindowFillsNothingInTheWindowOpenedAgain) {
    activate();
    ASSERT_TRUE(openFromMenu<qk::UtilityBusRoutingForm>("mnuUtil1Main"));
    fake.port()->deliver("[010801010000\r");
    ASSERT_THAT(fake.wire.frames(), ElementsAre("[01080101<CR>", "[01080102<CR>"));
    QTest::keyClick(window(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(form("mnuUtil1Main"), nullptr);

    fake.wire.clear();
    auto* routing = openFromMenu<qk::UtilityBusRoutingForm>("mnuUtil1Main");
    ASSERT_TRUE(routing);
    fake.port()->deliver("[010801020800\r");
    EXPECT_FALSE(routing->box(2, 0)->isChecked());
    EXPECT_FALSE(routing->columnRead(2));
    EXPECT_THAT(fake.wire.frames(), ElementsAre("[01080101<CR>"));
    EXPECT_TRUE(fake.hourglass());

    answers::answerReads(fake, {{"08", "0000"}});
    std::vector<std::string> requests;
    for (int n = 1; n <= qk::kRoutingChannels; ++n)
        requests.push_back("[010801" + qk::ChannelCode(n).toStdString() + "<CR>");
    EXPECT_EQ(fake.wire.frames(), requests);
    EXPECT_TRUE(routing->allColumnsRead());
    EXPECT_FALSE(fake.hourglass());
}

}  // namespace
