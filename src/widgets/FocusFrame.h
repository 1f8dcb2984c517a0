#pragma once
// The mark of a control that holds the focus where the application's style
// draws none, or one too faint to see on a small control: a frame in the
// highlight colour, two pixels wide, just inside the control's rectangle.

#include <QRect>

class QColor;
class QPainter;

namespace widgets {

// Paints the frame inside `r` in `colour`, only where it meets `within`.
void paintFocusFrame(QPainter& painter, const QRect& r, const QColor& colour, const QRect& within);
inline void paintFocusFrame(QPainter& painter, const QRect& r, const QColor& colour) {
    paintFocusFrame(painter, r, colour, r);
}

}  // namespace widgets
