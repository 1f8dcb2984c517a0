#include "widgets/HeldKey.h"

#include "platform/BusySection.h"
#include "platform/ModalGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace widgets::heldKey {
namespace {

// A key event as the windowing system dates it: its key, its timestamp, and
// whether the windowing system made it (it then carries its own code of the
// key).
struct DatedKey {
    int key = 0;
    quint64 time = 0;  // 0: none, or one that came without a time
    bool native = false;

    static DatedKey of(const QKeyEvent& event) { return {event.key(), event.timestamp(), event.nativeScanCode() != 0}; }
    // The same event, passing again on its way to the control.
    bool sameEventAs(const DatedKey& other) const { return time != 0 && key == other.key && time == other.time; }
    // A press that repeats the key of `release`, the key event just before it.
    bool repeatsKeyOf(const DatedKey& release) const { return release.native && sameEventAs(release); }
};

// What a release of the windowing system's does, for a control that took
// its press, waiting to learn whether the release repeats its key.
struct ReleaseAct {
    QPointer<QObject> owner;
    std::function<void()> act;
};
using WaitingRelease = std::vector<ReleaseAct>;

// Tells the repeats of held keys. It sees every key event and mouse button
// event of the application before it is handled, in the order the windowing
// system made them; one event passes here several times (a press as its
// shortcut check, then at its window, its widget and the widget's parents),
// and counts the first time, whichever of them carries the windowing system's
// code of the key.
class RepeatTeller : public QObject {
public:
    static RepeatTeller& instance() {
        static QPointer<RepeatTeller> teller;
        if (!teller) {
            QCoreApplication* app = QCoreApplication::instance();
            teller = new RepeatTeller(app);
            app->installEventFilter(teller);
        }
        return *teller;
    }

    // Whether `press` repeats a held key, told the first time it passes.
    bool takePress(const QKeyEvent& press) {
        const DatedKey key = DatedKey::of(press);
        if (key.sameEventAs(lastPress_)) return press.isAutoRepeat() || lastPressRepeats_;
        const bool repeatsRelease = key.repeatsKeyOf(lastRelease_);
        if (repeatsRelease)
            waiting_.reset();
        else
            settleWaitingRelease();
        lastPressRepeats_ = press.isAutoRepeat() || repeatsRelease;
        lastPress_ = key;
        lastRelease_ = {};
        return lastPressRepeats_;
    }
    // Whether the press being handled now, the one a shortcut acts on, repeats.
    bool lastPressRepeats() const { return lastPressRepeats_; }

    // Has `act` wait for what follows `release`, the release being handled
    // now: a press repeating its key drops it, any other key or mouse button
    // event runs it before that event is handled, and with nothing following
    // it runs from the event loop.
    void waitForNextEvent(QObject* owner, const QKeyEvent& release, std::function<void()> act) {
        if (!DatedKey::of(release).sameEventAs(lastRelease_)) {
            // Not the release seen last: nothing can come to repeat it.
            act();
            return;
        }
        if (!waiting_) {
            waiting_ = std::make_shared<WaitingRelease>();
            platform::ModalGuard::defer(this, [this, waiting = std::weak_ptr<WaitingRelease>(waiting_)] {
                if (waiting.lock() == waiting_) settleWaitingRelease();
            });
        }
        waiting_->push_back({owner, std::move(act)});
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: takePress(*static_cast<const QKeyEvent*>(event)); break;
            case QEvent::KeyRelease: {
                const DatedKey key = DatedKey::of(*static_cast<const QKeyEvent*>(event));
                if (key.sameEventAs(lastRelease_)) break;
                settleWaitingRelease();
                // Only the key event after it can repeat its key.
                lastRelease_ = key;
                lastPress_ = {};
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                settleWaitingRelease();
                lastRelease_ = {};
                break;
            default: break;
        }
        return QObject::eventFilter(receiver, event);
    }

private:
    using QObject::QObject;

    // The release waiting is a real one: what it does runs now, unless a
    // handler runs (only a key that closes a window passes while one does):
    // then from the event loop after it.
    void settleWaitingRelease() {
        if (!waiting_ || platform::BusySection::running()) return;
        const std::shared_ptr<WaitingRelease> settled = std::move(waiting_);
        for (const ReleaseAct& release : *settled)
            if (release.owner) release.act();
    }

    DatedKey lastRelease_;  // the last key event, when it was a release
    DatedKey lastPress_;    // the last press taken
    bool lastPressRepeats_ = false;
    // What the last release does, until the event after it tells whether it
    // was real; shared with its turn in the event loop.
    std::shared_ptr<WaitingRelease> waiting_;
};

}  // namespace

bool repeats(const QKeyEvent& press) { return RepeatTeller::instance().takePress(press); }

void onRelease(QObject* owner, const QKeyEvent& release, std::function<void()> act) {
    if (release.isAutoRepeat()) return;
    const DatedKey key = DatedKey::of(release);
    if (!key.native || key.time == 0) {
        act();
        return;
    }
    RepeatTeller::instance().waitForNextEvent(owner, release, std::move(act));
}

QShortcut* shortcut(const QList<QKeySequence>& keys, QWidget* parent, std::function<void()> act) {
    RepeatTeller::instance();
    auto* key = new QShortcut(parent);
    key->setKeys(keys);
    // The repeats that the toolkit marks never reach `act`.
    key->setAutoRepeat(false);
    QObject::connect(key, &QShortcut::activated, parent, [act = std::move(act)] {
        if (!RepeatTeller::instance().lastPressRepeats()) act();
    });
    return key;
}

}  // namespace widgets::heldKey
