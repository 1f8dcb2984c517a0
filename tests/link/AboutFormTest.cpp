// AboutForm (Form33) and the program's pictures.

#include "link/AboutForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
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
    EXPECT_EQ(form.pictureLabel()->pixmap().deviceIndependentSize(), QSizeF(96, 96));
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST(AboutFormTest, PicturesHaveTheirSizes) {
    EXPECT_EQ(qk::programIcon().pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
    EXPECT_EQ(qk::aboutPicture(1.0).size(), QSize(96, 96));
    const QImage icon = qk::programIcon().pixmap(QSize(32, 32), 1.0).toImage();
    EXPECT_NE(icon.pixelColor(16, 16), icon.pixelColor(0, 0));  // not blank
}

// On a scaled screen the pictures have as many pixels as the screen shows
// them with: the icon at 1.25, 1.5 and 2 times is drawn at that size, not a
// 32-pixel picture stretched.
TEST(AboutFormTest, TheIconIsDrawnAtTheRatioAskedFor) {
    const QIcon icon = qk::programIcon();
    for (const qreal ratio : {1.25, 1.5, 2.0}) {
        const QPixmap shown = icon.pixmap(QSize(32, 32), ratio);
        EXPECT_EQ(shown.size(), QSize(32, 32) * ratio) << ratio;
        EXPECT_EQ(shown.devicePixelRatio(), ratio) << ratio;
    }
    // Drawn anew, not scaled up: the 64-pixel icon has sharp edges where the
    // 32-pixel one stretched would have a blurred pixel between two.
    const QImage drawn = icon.pixmap(QSize(64, 64), 1.0).toImage();
    const QImage stretched = icon.pixmap(QSize(32, 32), 1.0).scaled(64, 64, Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation).toImage();
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(drawn.format()), drawn);
    EXPECT_NE(drawn, stretched.convertToFormat(drawn.format()));
}

// Run again on a screen at twice the scale and on screens of two ratios (see
// CMakeLists.txt): the picture has the ratio of the screen the window shows
// on, and 96 pixels of it for each at that ratio.
TEST(AboutFormTest, ThePictureIsDrawnAtTheRatioOfItsScreen) {
    qk::AboutForm form;
    const auto drawnFor = [&](qreal ratio) {
        const QPixmap picture = form.pictureLabel()->pixmap();
        return picture.devicePixelRatio() == ratio && picture.size() == QSize(96, 96) * ratio;
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QScreen* screen : QGuiApplication::screens()) {
        form.windowHandle()->setScreen(screen);
        EXPECT_TRUE(drawnFor(screen->devicePixelRatio())) << screen->name().toStdString();
    }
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
