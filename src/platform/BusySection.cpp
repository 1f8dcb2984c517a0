#include "platform/BusySection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QThread>

#include <functional>
#include <memory>

namespace platform {
namespace {

int g_depth = 0;
// What the next pause counts from, while a PauseCountsFromHere lasts and no
// pause has been taken nor frame written since it was made.
std::optional<std::chrono::steady_clock::time_point> g_pauseFrom;
QPointer<QObject> g_closeRequestsOwner;
std::function<bool(QObject*, const QEvent*)> g_asksToClose;

bool asksToClose(QObject* receiver, const QEvent* event) {
    return g_closeRequestsOwner && g_asksToClose && g_asksToClose(receiver, event);
}

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Delivers `event` again to `receiver` once the handler has finished.
void hold(QObject* receiver, const QEvent* event) {
    std::function<void()> deliver;
    if (event->isPointerEvent()) {
        // Made anew from what it says now: the toolkit shares a pointer's
        // positions between the mouse events it makes, so one kept while later
        // ones are made would come to report theirs.
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QEvent::Type type = mouse->type();
        const QPointF local = mouse->position(), scene = mouse->scenePosition(), global = mouse->globalPosition();
        const Qt::MouseButton button = mouse->button();
        const Qt::MouseButtons buttons = mouse->buttons();
        const Qt::KeyboardModifiers modifiers = mouse->modifiers();
        const quint64 timestamp = mouse->timestamp();
        const QPointer<const QPointingDevice> device(mouse->pointingDevice());
        deliver = [=] {
            QMouseEvent again(type, local, scene, global, button, buttons, modifiers,
                              device ? device.data() : QPointingDevice::primaryPointingDevice());
            again.setTimestamp(timestamp);
            QCoreApplication::sendEvent(receiver, &again);
        };
    } else {
        std::shared_ptr<QEvent> copy(event->clone());
        deliver = [receiver, copy] { QCoreApplication::sendEvent(receiver, copy.get()); };
    }
    ModalGuard::defer(receiver, std::move(deliver));
}

// Sorts what the windowing system queued while the program was busy. An event
// of the windowing system reaches its window first, which passes it on to the
// widget: it is dropped or held there, so the widget never sees it during the
// drain. An event posted to a widget itself is sorted at the widget.
class QueuedInput : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
            case QEvent::Shortcut:
                return !asksToClose(receiver, event);
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::InputMethod:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return true;
            case QEvent::ShortcutOverride:
                // A key that closes a window goes on to its shortcut. Any
                // other is taken as the focus widget's own key, so no shortcut
                // or menu acts on it; the key press that follows is dropped.
                if (asksToClose(receiver, event)) return false;
                event->accept();
                return true;
            case QEvent::MouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::KeyRelease:
                hold(receiver, event);
                return true;
            case QEvent::MouseMove:
                // A move with a button held drags what was pressed: it keeps
                // its place before the release. Other moves only hover.
                if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) return false;
                hold(receiver, event);
                return true;
            case QEvent::Close:
                // A window closed now could take the running handler's window
                // with it.
                if (!receiver->isWindowType()) return false;
                hold(receiver, event);
                return true;
            default:
                return false;
        }
    }
};

// What the handler changed before this point reaches the screen now: a
// control shown asks for its paint with UpdateLater, every other change with
// UpdateRequest.
void paintPending() {
    if (!onGuiThread()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void takeQueuedInput() {
    if (!onGuiThread()) return;
    QCoreApplication* app = QCoreApplication::instance();
    QueuedInput filter;
    app->installEventFilter(&filter);
    // Timers are left for the event loop. Whatever a timer or the port would
    // raise waits for the guard anyway.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    app->removeEventFilter(&filter);
}

}  // namespace

BusySection::BusySection(Start start) {
    if (start == PaintFirst)
        countsFrom_ = g_pauseFrom;
    g_pauseFrom.reset();
    if (g_depth++ != 0) return;
    if (start == PaintFirst)
        paintPending();
    else
        paintAtEnd_ = true;
}

BusySection::~BusySection() {
    // Counted as held while the queue is taken, so that nothing handled there
    // takes it again.
    if (g_depth == 1) {
        if (paintAtEnd_) paintPending();
        takeQueuedInput();
    }
    --g_depth;
}

bool BusySection::running() { return g_depth > 0; }

void BusySection::setCloseRequests(QObject* owner, std::function<bool(QObject*, const QEvent*)> asksToClose) {
    g_closeRequestsOwner = owner;
    g_asksToClose = std::move(asksToClose);
}

PauseCountsFromHere::PauseCountsFromHere() : outer_(g_pauseFrom) { g_pauseFrom = std::chrono::steady_clock::now(); }

PauseCountsFromHere::~PauseCountsFromHere() { g_pauseFrom = outer_; }

}  // namespace platform
