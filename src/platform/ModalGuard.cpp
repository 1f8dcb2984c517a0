#include "platform/ModalGuard.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
#include <optional>

namespace platform {
namespace {

struct Deferred {
    QPointer<QObject> owner;
    const QObject* ownerKey;
    std::optional<int> key;  // none: never one of a kind
    std::function<void()> work;
};

int g_depth = 0;
std::deque<Deferred> g_deferred;
bool g_runPosted = false;

void runDeferred() {
    g_runPosted = false;
    // A guard taken again by now (this may run inside a box's event loop)
    // keeps the rest waiting; its release posts the run again.
    while (g_depth == 0 && !g_deferred.empty()) {
        Deferred next = std::move(g_deferred.front());
        g_deferred.pop_front();
        if (next.owner) next.work();
    }
}

void postRun() {
    if (g_runPosted || g_depth > 0 || g_deferred.empty()) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    g_runPosted = true;
    QMetaObject::invokeMethod(app, &runDeferred, Qt::QueuedConnection);
}

}  // namespace

ModalGuard::ModalGuard() { ++g_depth; }

ModalGuard::~ModalGuard() {
    if (--g_depth == 0) postRun();
}

bool ModalGuard::active() { return g_depth > 0 || !g_deferred.empty(); }

void ModalGuard::defer(QObject* owner, int key, std::function<void()> work) {
    bool waiting = false;
    for (const Deferred& d : g_deferred)
        if (d.ownerKey == owner && d.key == key && d.owner) waiting = true;
    if (!waiting) g_deferred.push_back({owner, owner, key, std::move(work)});
    postRun();
}

void ModalGuard::defer(QObject* owner, std::function<void()> work) {
    g_deferred.push_back({owner, owner, std::nullopt, std::move(work)});
    postRun();
}

}  // namespace platform
