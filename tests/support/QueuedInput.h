#pragma once
// Input that the windowing system queues while the program is busy, posted
// to the control it is for, as the control's window would pass it on. Post it
// while a handler pauses (the serial double's duringPause) to stand for what
// the user does meanwhile.
//
// (Mouse events go to the control itself, not to its window: this toolkit
// shares a pointer's positions between its mouse events, so the window would
// place every release of a batch posted at once where the last one was made.)

#include "platform/ModalGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>

#include <memory>

namespace queued {

// One mouse event at `at` inside `w` (its centre when null).
inline void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
    const QPointF local = at.isNull() ? QPointF(w->rect().center()) : QPointF(at);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QCoreApplication::postEvent(w, new QMouseEvent(type, local, w->mapTo(w->window(), local), w->mapToGlobal(local),
                                                   button, held, Qt::NoModifier,
                                                   QPointingDevice::primaryPointingDevice()));
}

inline void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
    mouse(w, QEvent::MouseButtonPress, button, at);
}
inline void release(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
    mouse(w, QEvent::MouseButtonRelease, button, at);
}
inline void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
    press(w, button, at);
    release(w, button, at);
}
// The second click of a double click, as the window passes it on: the
// double click that the toolkit makes of its press, then its release.
inline void secondClick(QWidget* w, QPoint at = {}) {
    mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    release(w, Qt::LeftButton, at);
}
// A key pressed and let go while `w` has the keyboard.
inline void key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

// Lets the event loop handle everything queued until now, then the work held
// back for after the handler; false if that does not come about in time.
inline bool allHandled() {
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached && !platform::ModalGuard::active(); });
}

}  // namespace queued
