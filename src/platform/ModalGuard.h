#pragma once
// While a modal box is open, no receive or timer handler of the program may run
// from the box's nested event loop. Such handlers ask active() and, when it is
// true, defer themselves; deferred work runs in order once the last box closes.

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

    static bool active();
    // Runs `work` after the last box has closed, unless `owner` is gone by then.
    // Work already deferred with the same owner and key is not queued twice.
    static void defer(QObject* owner, int key, std::function<void()> work);
};

}  // namespace platform
