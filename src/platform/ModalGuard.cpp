#include "platform/ModalGuard.h"

#include <vector>

namespace platform {
namespace {

struct Deferred {
    QPointer<QObject> owner;
    const QObject* ownerKey;
    int key;
    std::function<void()> work;
};

int g_depth = 0;
std::vector<Deferred> g_deferred;

void runDeferred() {
    while (g_depth == 0 && !g_deferred.empty()) {
        Deferred next = std::move(g_deferred.front());
        g_deferred.erase(g_deferred.begin());
        if (next.owner) next.work();
    }
}

}  // namespace

ModalGuard::ModalGuard() { ++g_depth; }

ModalGuard::~ModalGuard() {
    if (--g_depth == 0) runDeferred();
}

bool ModalGuard::active() { return g_depth > 0; }

void ModalGuard::defer(QObject* owner, int key, std::function<void()> work) {
    for (const Deferred& d : g_deferred)
        if (d.ownerKey == owner && d.key == key && d.owner) return;
    g_deferred.push_back({owner, owner, key, std::move(work)});
}

}  // namespace platform
