#include "widgets/HeldKey.h"

#include "platform/ModalGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <memory>

namespace widgets::heldKey {
namespace {

// A key event: its key and its timestamp, and whether the windowing system
// made it (it then carries its own code of the key).
struct Stamp {
    int key = 0;
    quint64 time = 0;  // 0: none, or one that came without a time
    bool native = false;
    // The same event, seen again.
    bool sameAs(const Stamp& other) const { return time != 0 && key == other.key && time == other.time; }
    // A press at the time of `release`, a release of the windowing system's.
    bool pairsWith(const Stamp& release) const { return release.native && sameAs(release); }
};

Stamp stampOf(const QKeyEvent& event) { return {event.key(), event.timestamp(), event.nativeScanCode() != 0}; }

// Sees every key event of the application before it is handled, in the order
// the windowing system made them. One press passes here several times (its
// shortcut check, its window, its widget and the widget's parents): it is
// judged the first time, whichever of them carries the windowing system's
// code of the key.
class Watch : public QObject {
public:
    static Watch& instance() {
        static QPointer<Watch> watch;
        if (!watch) {
            QCoreApplication* app = QCoreApplication::instance();
            watch = new Watch(app);
            app->installEventFilter(watch);
        }
        return *watch;
    }

    bool judge(const QKeyEvent& press) {
        const Stamp stamp = stampOf(press);
        if (stamp.sameAs(press_)) return press.isAutoRepeat() || pressRepeats_;
        const bool pairs = stamp.pairsWith(release_);
        pressRepeats_ = press.isAutoRepeat() || pairs;
        if (pairs && releaseRepeated_) *releaseRepeated_ = true;
        press_ = stamp;
        release_ = {};
        releaseRepeated_.reset();
        return pressRepeats_;
    }
    // Whether the press being handled now, the one a shortcut acts on, repeats.
    bool pressRepeats() const { return pressRepeats_; }
    // Set once a press repeating the key comes with `release`, the release
    // being handled now.
    std::shared_ptr<const bool> repeated(const QKeyEvent& release) {
        if (!stampOf(release).sameAs(release_)) return std::make_shared<bool>(false);
        if (!releaseRepeated_) releaseRepeated_ = std::make_shared<bool>(false);
        return releaseRepeated_;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: judge(*static_cast<const QKeyEvent*>(event)); break;
            case QEvent::KeyRelease:
                // Only the next key event can pair with it.
                release_ = stampOf(*static_cast<const QKeyEvent*>(event));
                press_ = {};
                releaseRepeated_.reset();
                break;
            default: break;
        }
        return QObject::eventFilter(receiver, event);
    }

private:
    using QObject::QObject;

    Stamp release_;          // the last key event, when it was a release
    Stamp press_;            // the last press judged
    bool pressRepeats_ = false;
    std::shared_ptr<bool> releaseRepeated_;  // of release_, once asked for
};

}  // namespace

bool repeats(const QKeyEvent& press) { return Watch::instance().judge(press); }

void onRelease(QObject* owner, const QKeyEvent& release, std::function<void()> act) {
    if (release.isAutoRepeat()) return;
    const Stamp stamp = stampOf(release);
    if (!stamp.native || stamp.time == 0) {
        act();
        return;
    }
    platform::ModalGuard::defer(owner, [repeated = Watch::instance().repeated(release), act = std::move(act)] {
        if (!*repeated) act();
    });
}

QShortcut* shortcut(const QList<QKeySequence>& keys, QWidget* parent, std::function<void()> act) {
    Watch::instance();
    auto* key = new QShortcut(parent);
    key->setKeys(keys);
    // The repeats that the toolkit marks never reach `act`.
    key->setAutoRepeat(false);
    QObject::connect(key, &QShortcut::activated, parent, [act = std::move(act)] {
        if (!Watch::instance().pressRepeats()) act();
    });
    return key;
}

}  // namespace widgets::heldKey
