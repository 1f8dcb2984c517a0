/*
 * Checks the signed distance a view must scroll to show a span of pixels, with spans inside the
 * view, past either end, as long as it and longer.
 */
#include "widgets/FocusInView.h"

#include <gtest/gtest.h>

using namespace widgets;

// Along one axis, a view on pixels 0 to 99 (40 to 139 where it says so) and a
// margin of 10, each case worked out by hand.
TEST(FocusInViewTest, HowFarToScrollShowsTheSpanWithAMarginWhereThereIsRoom) {
    // Both ends of a span and of the view are inclusive, and a positive scroll goes towards higher
    // pixels: 90 to 109 needs 109 + 10 - 99 = 20. A span of 90 leaves 10 pixels spare, so the
    // margin shrinks to 5 a side: 139 + 5 - 99 = 45. A longer span than the view lines up by its
    // first pixel.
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
