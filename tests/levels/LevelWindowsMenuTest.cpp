// The level windows reached through the main window's menus.

#include "FakePlatform.h"
#include "MainFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

class LevelWindowsMenuTest : public MainFormFixture {
protected:
    LevelWindowsMenuTest() : MainFormFixture(5) {}
    fakes::FakePlatform fake;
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

TEST_F(LevelWindowsMenuTest, ARefusalLeavesNoLevelWindowToOpen) {
    ASSERT_TRUE(main->clickMenu(QStringLiteral("mnuOutputLevel")));
    fake.port()->deliver("[0504");
    fake.port()->deliver("NAK");
    EXPECT_EQ(main->caption(), QStringLiteral("Quorvanta-K"));
    EXPECT_FALSE(main->menuReachable(QStringLiteral("mnuPreFaderLevel")));
    EXPECT_FALSE(main->menuReachable(QStringLiteral("mnuOutputLevel")));
    EXPECT_EQ(fake.openPortCount(), 0);
    EXPECT_FALSE(main->loadedForm(QStringLiteral("mnuOutputLevel"))->formVisible());
}

}  // namespace
