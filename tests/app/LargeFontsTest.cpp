// The main window on a screen with larger fonts and the toolkit's scaling off
// (see CMakeLists.txt): every length in twips takes 1.5 times the pixels it
// takes at 96 dpi, the main window's as every window's inside it.

#include "FakePlatform.h"
#include "MainFormFixture.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class LargeFontsTest : public MainFormFixture {
protected:
    LargeFontsTest() : MainFormFixture(1) {}
    fakes::FakePlatform fake;
};

TEST_F(LargeFontsTest, TheClientAreaGrowsWithTheWindowsInsideItAndHoldsTheEightSwitchWindowWhole) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0)
        << "the offscreen platform needs LargeFontsScreen.json and the toolkit's scaling off";
    QMdiArea* area = main->mdiArea();
    EXPECT_EQ(area->size(), QSize(1788, 1292));

    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuEightPosSw")));
    qk::ChildForm* form = main->loadedForm(QStringLiteral("mnuEightPosSw"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->size(), QSize(1535, 752));
    EXPECT_TRUE(area->viewport()->rect().contains(form->frame()->geometry()));
}

}  // namespace
