// AboutForm (Form33) and the program's pictures.

#include "link/AboutForm.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

TEST(AboutFormTest, CaptionLabelsAndPicture) {
    qk::AboutForm form;
    EXPECT_EQ(form.windowTitle(), "About Quorvanta-K Contol Software");
    EXPECT_EQ(form.versionLabel()->text(), "Quorvanta-K Control Software Version 1.10");
    EXPECT_EQ(form.versionLabel()->font().family(), "Arial");
    EXPECT_FALSE(form.versionLabel()->font().bold());
    ASSERT_NE(form.findChild<QLabel*>("Label1_4"), nullptr);
    ASSERT_NE(form.findChild<QLabel*>("Label1_5"), nullptr);
    EXPECT_FALSE(form.findChild<QLabel*>("Label1_4")->text().isEmpty());
    EXPECT_EQ(form.pictureLabel()->pixmap().size(), QSize(96, 96));
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST(AboutFormTest, PicturesHaveTheirSizes) {
    EXPECT_EQ(qk::programIconPixmap().size(), QSize(32, 32));
    EXPECT_EQ(qk::aboutPicture().size(), QSize(96, 96));
    const QImage icon = qk::programIconPixmap().toImage();
    EXPECT_NE(icon.pixelColor(16, 16), icon.pixelColor(0, 0));  // not blank
}

TEST(AboutFormTest, LoadMovesTopLeftThenDisablesItsItemAndUnloadEnablesIt) {
    qk::AboutForm form;
    QAction item("About Quorvanta-K Control Software");
    form.setOwnMenuItem(&item);
    form.move(30, 40);
    form.load();
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_FALSE(item.isEnabled());
    form.unload();
    EXPECT_TRUE(item.isEnabled());
}
