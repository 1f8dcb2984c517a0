#include "ShownCaption.h"
#include "widgets/BandedScrollBarStyle.h"
#include "widgets/FocusInView.h"
#include "widgets/Layout.h"
#include "widgets/RotatedLabel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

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

// A scroll bar that paints itself as on a screen of `ratio` device pixels to
// a pixel: on an image of that scale, as its paint event does on the screen.
class ScaledBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    // Painted by its own style, or by `by`.
    QImage paintedAt(qreal ratio, const QStyle* by = nullptr) const {
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionSlider option;
        initStyleOption(&option);
        (by ? by : style())->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        return image;
    }
};

// A bar of the banded style that holds the focus shows a frame two pixels
// wide in the highlight colour on all four sides, and inside it the pixels
// it has without the focus, which are the application's style's own: drawn
// in bands, and drawn in one piece (on a screen scaled by other than one or
// two, or a bar short enough for one band).
TEST(BandedScrollBarStyleTest, ABarThatHoldsTheFocusIsFramedOnAllFourSides) {
    QStyle* banded = bandedScrollBarStyle();
    ASSERT_TRUE(banded);
    const QStyle* base = static_cast<QProxyStyle*>(banded)->baseStyle();
    QWidget window;
    window.resize(120, 480);
    auto* bar = new ScaledBar(Qt::Vertical, &window);
    bar->setStyle(banded);
    bar->setRange(0, 100);
    bar->setValue(30);
    bar->setFocusPolicy(Qt::StrongFocus);
    auto* other = new QPushButton(QStringLiteral("OK"), &window);
    other->setGeometry(60, 10, 50, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    const struct {
        const char* drawn;
        qreal ratio;
        int height;
    } cases[] = {
        {"in bands", 1.0, 400},
        {"in bands, at twice the scale", 2.0, 400},
        {"in two bands", 1.0, 120},
        {"in one piece, at one and a half times the scale", 1.5, 400},
        {"in one piece, short", 1.0, 80},
        {"in one piece, short, at twice the scale", 2.0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        // An even width puts the frame's sides on whole device pixels at every scale.
        bar->setGeometry(10, 10, 20, c.height);
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->hasFocus(); }));
        const QImage plain = bar->paintedAt(c.ratio);
        EXPECT_TRUE(plain == bar->paintedAt(c.ratio, base));
        bar->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }));
        const QImage framed = bar->paintedAt(c.ratio);
        ASSERT_EQ(framed.size(), plain.size());

        // The frame's width in device pixels; the pixels of each side that
        // are not the highlight colour, and those inside that changed.
        const int frame = qRound(2 * c.ratio);
        int missing[4] = {0, 0, 0, 0};  // top, bottom, left, right
        int insideChanged = 0;
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                const QRgb pixel = framed.pixel(x, y);
                const bool on[4] = {y < frame, y >= framed.height() - frame, x < frame, x >= framed.width() - frame};
                for (int side = 0; side < 4; ++side) missing[side] += on[side] && pixel != highlight;
                if (!on[0] && !on[1] && !on[2] && !on[3]) insideChanged += pixel != plain.pixel(x, y);
            }
        EXPECT_EQ(missing[0], 0) << "top";
        EXPECT_EQ(missing[1], 0) << "bottom";
        EXPECT_EQ(missing[2], 0) << "left";
        EXPECT_EQ(missing[3], 0) << "right";
        EXPECT_EQ(insideChanged, 0);
    }
}

TEST(RotatedLabelTest, IsTallerThanWideForItsText) {
    RotatedLabel label(QStringLiteral("Input A Channel ON"));
    const QSize hint = label.sizeHint();
    EXPECT_GT(hint.height(), hint.width());
}

// Along one axis, a view on pixels 0 to 99 (40 to 139 where it says so) and a
// margin of 10, each case worked out by hand.
TEST(FocusInViewTest, HowFarToScrollShowsTheSpanWithAMarginWhereThereIsRoom) {
    const struct {
        const char* what;
        int first, last, seenFirst, seenLast, margin;
        int scroll;
    } cases[] = {
        {"in view with its margin", 20, 39, 0, 99, 10, 0},
        {"in view with its margin, edge to edge", 10, 89, 0, 99, 10, 0},
        {"in view, its margin not below", 85, 94, 0, 99, 10, 5},
        {"in view, its margin not above", 5, 24, 0, 99, 10, -5},
        {"below", 90, 109, 0, 99, 10, 20},
        {"one pixel cut off below", 80, 100, 0, 99, 10, 11},
        {"above", -15, 4, 0, 99, 10, -25},
        {"above a view that is scrolled", 10, 29, 40, 139, 10, -40},
        {"below a view that is scrolled", 130, 149, 40, 139, 10, 20},
        {"no margin asked, below", 90, 109, 0, 99, 0, 10},
        {"no margin asked, in view on the edge", 80, 99, 0, 99, 0, 0},
        {"room for half the margin", 50, 139, 0, 99, 10, 45},
        {"room for half the margin, above", -50, 39, 0, 99, 10, -55},
        {"room for half the margin, in view with it", 5, 94, 0, 99, 10, 0},
        {"as long as the view", 100, 199, 0, 99, 10, 100},
        {"as long as the view, in view", 0, 99, 0, 99, 10, 0},
        {"longer than the view, below", 150, 349, 0, 99, 10, 150},
        {"longer than the view, above", -300, 49, 0, 99, 10, -300},
        {"longer than the view, round it", -100, 300, 0, 99, 10, -100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(howFarToScroll(c.first, c.last, c.seenFirst, c.seenLast, c.margin), c.scroll) << c.what;
}
