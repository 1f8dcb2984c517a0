#pragma once
// While a modal box is open, or a frame is being written, no receive or timer
// handler of the program may run: Qt can raise them from the box's nested
// event loop or from the wait for the frame to leave. Such handlers ask
// active() and, when it is true, defer themselves. Once the last guard is
// released, the deferred work is handed to the event loop, so it runs after
// the handler that held the guard has finished, in the order it was deferred.

#include <QObject>
#include <QPointer>
#include <functional>

namespace platform {

class ModalGuard {
public:
    ModalGuard();
    ~ModalGuard();
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // True while a guard is held, and while deferred work still waits for its
    // turn: work that comes later must queue behind it.
    static bool active();
    // Runs `work` from the event loop once no guard is held and the work
    // deferred before it has run, unless `owner` is gone by then. Work
    // already waiting with the same owner and key is not queued twice.
    static void defer(QObject* owner, int key, std::function<void()> work);
    // The same, queued every time it is asked for.
    static void defer(QObject* owner, std::function<void()> work);
};

}  // namespace platform
