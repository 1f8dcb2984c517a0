#pragma once
// The program's pictures, drawn by the program itself: the 32 x 32 icon every
// window carries and the About window's 96 x 96 picture.

#include <QIcon>
#include <QPixmap>

namespace qk {

// The program icon: a 32 x 32 picture of three channel faders.
QPixmap programIconPixmap();
QIcon programIcon();
// The About window's 96 x 96 picture.
QPixmap aboutPicture();

}  // namespace qk
