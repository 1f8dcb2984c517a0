#include "ShownCaption.h"
#include "widgets/Layout.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <string>

using namespace widgets;

TEST(LayoutTest, FifteenTwipsToAPixelAt96Dpi) {
    // The offscreen screen the suite runs on has 96 logical dots per inch.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    EXPECT_EQ(twips(1440), 96);
    EXPECT_EQ(twipsRect(150, 300, 1500, 240), QRect(10, 20, 100, 16));
}

TEST(LayoutTest, SelectComboQuietlyRaisesNoSelectionHandler) {
    QComboBox list;
    list.addItems({"a", "b", "c", "d"});
    list.setCurrentIndex(0);
    int raised = 0;
    QObject::connect(&list, &QComboBox::currentIndexChanged, [&] { ++raised; });
    QObject::connect(&list, &QComboBox::activated, [&] { ++raised; });
    const std::pair<int, int> cases[] = {{2, 2}, {0, 0}, {4, -1}, {1, 1}, {-1, -1}};
    for (const auto& [index, selected] : cases) {
        SelectComboQuietly(&list, index);
        EXPECT_EQ(list.currentIndex(), selected) << index;
    }
    EXPECT_EQ(raised, 0);
}

TEST(LayoutTest, ProportionalResizeScalesControlsAndFonts) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(20, 10, 40, 20);
    QFont f = button->font();
    f.setPointSizeF(10);
    button->setFont(f);
    ProportionalResize resize(&window);
    resize.captureDesign();
    window.show();
    window.resize(400, 300);
    QApplication::sendPostedEvents();
    EXPECT_EQ(button->geometry(), QRect(40, 30, 80, 60));
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 20.0);
    window.resize(200, 100);
    EXPECT_EQ(button->geometry(), QRect(20, 10, 40, 20));
}

// The window's controls and those inside its frames scale with it; what a
// control is made of inside (the area of a text box, the field of a list) it
// lays out itself, within its own bounds at every size.
TEST(LayoutTest, ProportionalResizeLeavesTheInsideOfAControlToTheControl) {
    QWidget window;
    window.resize(200, 100);
    auto* frame = new QFrame(&window);
    frame->setGeometry(100, 0, 100, 100);
    auto* text = new QPlainTextEdit(&window);
    text->setGeometry(10, 10, 40, 40);
    auto* framedText = new QPlainTextEdit(frame);
    framedText->setGeometry(10, 10, 40, 40);
    auto* list = new QComboBox(frame);
    list->setEditable(true);
    list->setGeometry(10, 60, 80, 30);
    ProportionalResize resize(&window);
    resize.captureDesign();
    window.show();
    for (const QSize size : {QSize(400, 200), QSize(300, 300), QSize(200, 100)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window.resize(size);
        const qreal sx = size.width() / 200.0, sy = size.height() / 100.0;
        EXPECT_EQ(framedText->geometry(), QRect(qRound(10 * sx), qRound(10 * sy), qRound(40 * sx), qRound(40 * sy)));
        for (QPlainTextEdit* box : {text, framedText})
            EXPECT_TRUE(box->rect().contains(box->viewport()->geometry())) << box->viewport()->geometry().width();
        EXPECT_TRUE(list->rect().contains(list->lineEdit()->geometry())) << list->lineEdit()->geometry().width();
    }
}

// A box or option button whose caption has no room beside its indicator at the
// design size shows none at any size, and keeps it as its accessible name; one
// with room for some or all of its caption keeps showing it.
TEST(LayoutTest, ProportionalResizeShowsNoCaptionThatHadNoRoomAtTheDesignSize) {
    QWidget window;
    window.resize(400, 200);
    const struct {
        const char* name;
        QAbstractButton* button;
        int width;
        bool shown;
    } cases[] = {
        {"box without room", new QCheckBox(QStringLiteral("Check1"), &window), 17, false},
        {"option without room", new QRadioButton(QStringLiteral("Option1"), &window), 17, false},
        {"box with room for part", new QCheckBox(QStringLiteral("Switch 1 is Momentary"), &window), 60, true},
        {"box with room", new QCheckBox(QStringLiteral("Cue Exclusive"), &window), 200, true},
        {"option with room", new QRadioButton(QStringLiteral("Com 1"), &window), 100, true},
    };
    int top = 0;
    for (const auto& c : cases) {
        c.button->setGeometry(0, top, c.width, 17);
        top += 30;
    }
    ProportionalResize resize(&window);
    resize.captureDesign();
    window.show();
    for (const QSize size : {QSize(400, 200), QSize(1000, 500), QSize(1600, 400)}) {
        window.resize(size);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            EXPECT_EQ(showsCaption(c.button), c.shown);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.button);
            ASSERT_TRUE(accessible);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cases[0].button)->text(QAccessible::Name), QStringLiteral("Check1"));
}
