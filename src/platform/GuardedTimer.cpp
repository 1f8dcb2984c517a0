#include "platform/GuardedTimer.h"

#include "platform/ModalGuard.h"

namespace platform {

GuardedTimer::GuardedTimer(QObject* parent) : QObject(parent) {
    // A coarse timer may fire up to 5 % early; an interval here is a least wait.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GuardedTimer::tick);
}

void GuardedTimer::stop() {
    timer_.stop();
    pendingTick_ = false;
}

void GuardedTimer::tick() {
    if (ModalGuard::active()) {
        // A stop while the box is open cancels the tick.
        pendingTick_ = true;
        ModalGuard::defer(this, 0, [this] {
            if (!pendingTick_) return;
            pendingTick_ = false;
            emit timeout();
        });
        return;
    }
    emit timeout();
}

}  // namespace platform
