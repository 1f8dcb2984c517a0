#pragma once
// Opens one level window at a time for console 5 (see WindowFixture), with
// what the layout tests of the strip windows share.

#include "WindowFixture.h"
#include "levels/LevelStrip.h"
#include "widgets/Layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

class LevelWindowFixture : public WindowFixture<qk::LevelStripForm> {
protected:
    LevelWindowFixture() : WindowFixture(5) {}

    // Where a control stands in the window, and whether that is (left, top) in twips.
    QPoint placeOf(QWidget* w) const { return w->mapTo(form.get(), QPoint(0, 0)); }
    static bool nearTwips(QPoint p, int left, int top) {
        return std::abs(p.x() - widgets::twips(left)) <= 3 && std::abs(p.y() - widgets::twips(top)) <= 3;
    }
    // A two-row window: its size, and the strips of channels 1 and 24 in each
    // row where they are designed, the fader `faderLeft` inside its frame.
    void expectTwoRowStrips(int faderLeft) const {
        EXPECT_EQ(form->size(), widgets::twipsSize(17610, 13125));
        const struct {
            int strip, left, top;
        } strips[] = {{0, 120, 1320}, {23, 120 + 720 * 23, 1320}, {24, 120, 7920}, {47, 120 + 720 * 23, 7920}};
        for (const auto& s : strips) {
            SCOPED_TRACE(s.strip);
            EXPECT_TRUE(nearTwips(placeOf(form->textBox(s.strip)->parentWidget()), s.left, s.top));
            EXPECT_TRUE(nearTwips(placeOf(form->fader(s.strip)), s.left + faderLeft, s.top + 840));
            EXPECT_EQ(form->fader(s.strip)->size(), widgets::twipsSize(375, 3975));
        }
    }
};
