#include "widgets/BandedScrollBarStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace widgets;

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
