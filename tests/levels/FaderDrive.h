#pragma once
// Moves a level window's faders the way a user does: clicks on an arrow or in
// the trough, keys, and a thumb dragged with the mouse.

#include "levels/LevelStrip.h"

#include <QTest>

namespace drive {

// The upper arrow, the trough above the thumb, the thumb.
constexpr QStyle::SubControl kUpArrow = QStyle::SC_ScrollBarSubLine;
constexpr QStyle::SubControl kTroughAbove = QStyle::SC_ScrollBarSubPage;
constexpr QStyle::SubControl kDownArrow = QStyle::SC_ScrollBarAddLine;

inline void clickPart(qk::Fader* fader, QStyle::SubControl part) {
    QTest::mouseClick(fader, Qt::LeftButton, {}, fader->partRect(part).center());
}

// A thumb held with the left button.
class ThumbDrag {
public:
    explicit ThumbDrag(qk::Fader* fader) : fader_(fader), at_(fader->partRect(QStyle::SC_ScrollBarSlider).center()) {
        QTest::mousePress(fader_, Qt::LeftButton, {}, at_);
    }
    // Up is louder: a negative dy moves the thumb up.
    void moveBy(int dy) {
        at_.ry() += dy;
        QTest::mouseMove(fader_, at_);
    }
    void release() { QTest::mouseRelease(fader_, Qt::LeftButton, {}, at_); }

private:
    qk::Fader* fader_;
    QPoint at_;
};

}  // namespace drive
