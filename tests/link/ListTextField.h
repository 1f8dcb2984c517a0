#pragma once
// What the console lists' text field shows: a text field alone. Its text
// reaches across it, and no drop-down button stands at its right end: where
// no text stands, the field shows its background and nothing else.

#include "widgets/SimpleCombo.h"

#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <gtest/gtest.h>

inline ::testing::AssertionResult isBareTextField(widgets::SimpleCombo* combo) {
    const int frame = combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
    const QRect text = combo->lineEdit()->geometry();
    if (text.right() < combo->width() - 1 - frame)
        return ::testing::AssertionFailure() << "the text ends at x " << text.right() << " of " << combo->width();
    // The right quarter holds no text; the frame's edge is left out.
    const QImage image = combo->grab().toImage();
    const int y = image.height() / 2;
    const int from = image.width() * 3 / 4;
    for (int x = from; x < image.width() - 2 * frame; ++x)
        if (image.pixel(x, y) != image.pixel(from, y))
            return ::testing::AssertionFailure() << "x " << x << " of " << image.width() << " is not the background";
    return ::testing::AssertionSuccess();
}
