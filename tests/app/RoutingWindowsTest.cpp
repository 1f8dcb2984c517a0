// The routing windows reached through the main window's menus.

#include "FakePlatform.h"
#include "app/MainForm.h"
#include "link/ChildForm.h"
#include "link/FormCatalog.h"
#include "link/MainWindowHooks.h"
#include "link/ModuleVariables.h"
#include "platform/Layout.h"
#include "routing/RoutingForms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

class RoutingWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::reset();
        Module1::setConsole(1);
        qk::registerRoutingForms();
        main = std::make_unique<MainForm>();
        main->show();
        for (const QString& name : qk::ConsoleMenus()) main->setMenuEnabled(name, true);
    }
    void TearDown() override {
        main.reset();
        for (const QString& item : qk::registeredMenuItems()) qk::registerForm(item, {});
    }
    fakes::FakePlatform fake;
    std::unique_ptr<MainForm> main;
};

TEST_F(RoutingWindowsTest, EachCommandLoadsItsOwnInstanceAndOnlyOneIsLoaded) {
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil3Alt")));
    qk::ChildForm* bus3 = main->loadedForm(QStringLiteral("mnuUtil3Alt"));
    ASSERT_TRUE(bus3);
    EXPECT_EQ(bus3->windowTitle(), QStringLiteral("Utility Bus 3 Alt Routing"));
    // Its frame in the main window holds it at the size it was laid out at.
    EXPECT_EQ(bus3->size(), platform::twipsSize(18855, 7650));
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

TEST_F(RoutingWindowsTest, ARefusalLeavesTheWindowHiddenUntilTheNextCommandUnloadsIt) {
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuUtil1Main")));
    fake.port()->deliver("NAK");
    EXPECT_EQ(main->caption(), QStringLiteral("Quorvanta-K"));
    EXPECT_FALSE(main->menuReachable(QStringLiteral("mnuUtil2Main")));
    EXPECT_EQ(fake.openPortCount(), 0);
    main->close();
    EXPECT_TRUE(main->loadedForms().isEmpty());
}

}  // namespace
