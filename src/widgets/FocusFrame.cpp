/*
 * Builds the frame from four filled strips, each cut to `within` before it is painted.
 */
#include "widgets/FocusFrame.h"

#include <QColor>
#include <QPainter>

namespace widgets {
namespace {

constexpr int kWidth = 2;

}  // namespace

void paintFocusFrame(QPainter& painter, const QRect& r, const QColor& colour, const QRect& within) {
    // QRect's bottom() is its last row, hence the + 1: top 0 and height 20 give bottom 19, so the
    // lower strip covers rows 18 and 19.
    for (const QRect& side : {QRect(r.left(), r.top(), r.width(), kWidth),
                              QRect(r.left(), r.bottom() + 1 - kWidth, r.width(), kWidth),
                              QRect(r.left(), r.top(), kWidth, r.height()),
                              QRect(r.right() + 1 - kWidth, r.top(), kWidth, r.height())})
        painter.fillRect(side & within, colour);
}

}  // namespace widgets
