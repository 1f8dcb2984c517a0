/*
 * Compares the height and width of a label's size hint without showing the label.
 */
#include "widgets/RotatedLabel.h"

#include <gtest/gtest.h>

using namespace widgets;

TEST(RotatedLabelTest, IsTallerThanWideForItsText) {
    RotatedLabel label(QStringLiteral("Input A Channel ON"));
    const QSize hint = label.sizeHint();
    EXPECT_GT(hint.height(), hint.width());
}
