#pragma once
// The program's pictures, drawn by the program itself at the size and scale
// they are shown at: the icon every window carries (32 x 32 at design) and the
// About window's picture (96 x 96 at design).

#include <QIcon>
#include <QPixmap>

namespace qk {

// The program icon: three channel faders. One icon for every window, drawn
// once for each size it is asked for, in device pixels: sharp on a scaled
// screen, and the same cache key wherever it is used.
QIcon programIcon();
// The About window's picture, five faders on 96 x 96 pixels, drawn at `ratio`
// device pixels to the pixel.
QPixmap aboutPicture(qreal ratio);

}  // namespace qk
