#pragma once
// What chosen controls showed the last time they were painted: a test reads
// it at a pause to tell what the screen shows during that pause.

#include <QAbstractButton>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class PaintWatch : public QObject {
public:
    // Records, at each paint of `w`, what `shows` says it shows then. The
    // control is painted afresh as soon as the event loop runs.
    void watch(QWidget* w, std::function<std::string()> shows) {
        shows_[w] = std::move(shows);
        w->installEventFilter(this);
        w->update();
    }
    // A box: "ticked" or "unticked".
    void watchTick(QAbstractButton* box) {
        watch(box, [box] { return std::string(box->isChecked() ? "ticked" : "unticked"); });
    }
    // What `w` showed at its last paint since it was watched; "" if none.
    std::string last(QWidget* w) const {
        const auto it = last_.find(w);
        return it == last_.end() ? std::string() : it->second;
    }
    // Waits until every watched control on the screen has been painted as it
    // stands.
    bool settled() {
        return QTest::qWaitFor([this] {
            for (const auto& [w, shows] : shows_) {
                if (!w->isVisible()) continue;
                const auto it = last_.find(w);
                if (it == last_.end() || it->second != shows()) return false;
            }
            return true;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto it = shows_.find(static_cast<QWidget*>(watched));
            if (it != shows_.end()) last_[watched] = it->second();
        }
        return false;
    }

private:
    std::map<QWidget*, std::function<std::string()>> shows_;
    std::map<const QObject*, std::string> last_;
};
