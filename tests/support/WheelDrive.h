#pragma once
// The mouse wheel turned over a point of a widget as the window system
// delivers it: to the widget under the point, then on to its parents for as
// long as none takes it.

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace drive {

// One notch of the wheel over `at` (in `widget`'s coordinates), away from the
// user (up) when `up`, towards the user (down) otherwise. Returns the widget
// that stood under the point and got the event first.
inline QWidget* wheelNotch(QWidget* widget, QPoint at, bool up) {
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    QWidget* under = window->childAt(inWindow);
    if (!under) under = window;
    QWheelEvent event(under->mapFrom(window, inWindow), window->mapToGlobal(inWindow), QPoint(),
                      QPoint(0, up ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only an event from the window system goes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(under, &event);
    return under;
}

// Turns the wheel `notches` notches down over the middle of `control`, then
// one up, each notch reaching the control first: the scrolling `area` goes
// down from its top, then back up.
inline void expectWheelScrollsArea(QWidget* control, QScrollBar* area, int notches) {
    area->setValue(0);
    for (int notch = 0; notch < notches; ++notch)
        ASSERT_EQ(wheelNotch(control, control->rect().center(), false), control);
    EXPECT_GT(area->value(), 0);
    const int scrolled = area->value();
    ASSERT_EQ(wheelNotch(control, control->rect().center(), true), control);
    EXPECT_LT(area->value(), scrolled);
}

}  // namespace drive
