#pragma once
// A stretch of a handler that holds the user-interface thread: a pause
// between frames, or the write of a frame. Every pause and every write is one.
//
// While one lasts, nothing else of the program runs (it holds a ModalGuard).
//
// What the handler has changed on screen so far is painted before the
// outermost one starts, so that the screen shows it during the wait; or, for
// a write, which takes a moment only, once it has ended: the frame is handed
// to the driver first. Either way it is on screen before any pause.
//
// When the outermost one ends, what the user did meanwhile is taken from the
// windowing system's queue at once, still under the guard: presses, double
// clicks, key presses, wheel turns, shortcuts and context menu requests are
// dropped, so that nothing done while the program was busy acts afterwards on
// controls that are enabled again by then. A press, key press or shortcut
// that asks to close a window (see setCloseRequests) is the exception: it is
// handled there and then, and the close it asks for waits for the handler
// (the window's close checks running()). Releases of mouse buttons and keys,
// moves that drag with a button held, and the closing of a window are held
// and delivered in the order they came once the handler has finished (as
// ModalGuard's deferred work): the press that started the handler still gets
// its release, after the handler, never inside it; a held event whose
// receiver is gone by then is dropped. Everything else that was queued (what
// repaints the screen, moves that only hover) is handled there and then;
// receive events and timer ticks wait for the guard as always.

#include "platform/ModalGuard.h"

#include <chrono>
#include <functional>
#include <optional>

class QEvent;
class QObject;

namespace platform {

class BusySection {
public:
    enum Start {
        PaintFirst,   // a pause: the screen shows what changed while it lasts
        WriteAtOnce,  // a write: the frame goes out first, the paint after it
    };
    explicit BusySection(Start start = PaintFirst);
    ~BusySection();
    BusySection(const BusySection&) = delete;
    BusySection& operator=(const BusySection&) = delete;

    // For a pause: the moment it counts from, when that is earlier than its
    // own start (see PauseCountsFromHere).
    std::optional<std::chrono::steady_clock::time_point> countsFrom() const { return countsFrom_; }

    // True while one lasts, the taking of the queue at its end included. A
    // window asked to close then closes once the handler has finished.
    static bool running();
    // Tells which of the presses, key presses, shortcuts and shortcut checks
    // taken from the queue ask to close a window: `asksToClose` is given each
    // with the object it is sent to (a window of the windowing system, then
    // the widget it passes the event on to), for as long as `owner` lives.
    static void setCloseRequests(QObject* owner,
                                 std::function<bool(QObject* receiver, const QEvent* event)> asksToClose);

private:
    ModalGuard guard_;
    bool paintAtEnd_ = false;
    std::optional<std::chrono::steady_clock::time_point> countsFrom_;
};

// While one lasts, the first pause taken before any frame is written counts
// from the moment it was made rather than from its own start. A window's
// link makes one as it takes a reply: what the window does before that
// pause (what it sets on screen, and the paint that shows it) then runs
// within the pause instead of adding to it, and a frame after the pause
// still leaves no sooner than the pause's length after the reply, and so
// after the frame the reply answered. A pause counts from its own start
// again once a frame has been written.
class PauseCountsFromHere {
public:
    PauseCountsFromHere();
    ~PauseCountsFromHere();
    PauseCountsFromHere(const PauseCountsFromHere&) = delete;
    PauseCountsFromHere& operator=(const PauseCountsFromHere&) = delete;

private:
    std::optional<std::chrono::steady_clock::time_point> outer_;
};

}  // namespace platform
