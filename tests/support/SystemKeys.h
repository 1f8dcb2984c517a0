#pragma once
// Key events as the windowing system makes them: with its own code of the
// key and a timestamp on its clock, sent to a window as the windowing system
// hands them over. A key held down under X11 repeats as a release and a press
// at one time, which the toolkit marks as the key's repeat only sometimes.
// Also the mouse clicks that come between keys, and the batch in which the
// windowing system hands over what it queued while the program was busy.

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace systemKeys {

// `key` going down or up at `time`; `marked`: the toolkit marks it as the
// key's auto-repeat.
inline void send(QWindow* window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, quint64 time,
                 bool marked = false) {
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    // Any code of the key will do: only its being there counts.
    QKeyEvent event(type, key, modifiers, /*nativeScanCode=*/1, 0, 0, text, marked);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
}

// The first repeat of a key pressed at `time`, and each after it.
constexpr quint64 kRepeatDelay = 500, kRepeatInterval = 40;

// A repeat of a key held since before `time`: its release and its press at
// that time, marked or not.
inline void repeat(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, quint64 time, bool marked) {
    send(window, QEvent::KeyRelease, key, modifiers, time, marked);
    send(window, QEvent::KeyPress, key, modifiers, time, marked);
}

// `key` pressed at `time` and held through `repeats` repeats, the first
// `marked` of them marked and the rest not; the time of its last repeat.
inline quint64 holdDown(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, quint64 time, int repeats,
                        int marked) {
    send(window, QEvent::KeyPress, key, modifiers, time);
    time += kRepeatDelay;
    for (int i = 0; i < repeats; ++i, time += kRepeatInterval) repeat(window, key, modifiers, time, i < marked);
    return time - kRepeatInterval;
}

// A press or release of the left button over the middle of `w`, at `time`,
// as the windowing system hands it to the window of `w`: a press gives `w` the
// focus, where `w` takes it by a click.
inline void mouseButton(QWidget* w, QEvent::Type type, quint64 time) {
    QWidget* top = w->window();
    const QPointF inWindow(w->mapTo(top, w->rect().center()));
    QMouseEvent event(type, inWindow, inWindow, top->mapToGlobal(inWindow), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(top->windowHandle(), &event);
}

// Queues `handOver` (events handed over as above) behind what is queued
// already: all that is queued so is handled in one turn of the event loop,
// before any work that a handler holds back for after it, as a batch of what
// the windowing system queued while the program was busy. Each event is made
// as its turn comes.
inline void queue(std::function<void()> handOver) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(handOver), Qt::QueuedConnection);
}

}  // namespace systemKeys
