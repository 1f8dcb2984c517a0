#pragma once
// The console lists by keyboard: the round that Tab and Shift+Tab make of a
// window, and the frame that marks the list holding the focus.

#include "widgets/SimpleCombo.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QTest>

#include <vector>

// The controls that Tab (or Shift+Tab) gives the focus to, from `from` on
// until it comes back to `from` (which ends the round), or a dozen presses.
inline std::vector<QWidget*> focusRound(QWidget* from, Qt::Key key) {
    from->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> round;
    if (!QTest::qWaitFor([&] { return from->hasFocus(); })) return round;
    while (round.size() < 12 && (round.empty() || round.back() != from)) {
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        round.push_back(QApplication::focusWidget());
    }
    return round;
}

// Whether a frame in the highlight colour, two pixels wide, runs round the
// list's edge: looked at in the middle of each side, over the scroll bar too.
inline bool framedInHighlight(widgets::SimpleCombo* combo) {
    QListView* list = combo->list();
    const QImage image = list->grab().toImage();
    const QRgb highlight = list->palette().color(QPalette::Highlight).rgb();
    const int w = image.width(), h = image.height();
    for (const int d : {0, 1})
        for (const QPoint at : {QPoint(w / 2, d), QPoint(w / 2, h - 1 - d), QPoint(d, h / 2), QPoint(w - 1 - d, h / 2)})
            if (image.pixel(at) != highlight) return false;
    return true;
}
