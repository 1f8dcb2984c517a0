/*
 * Holds the pointer to the installed main window without owning it, so whoever installs one must
 * reset it to null before destroying it; while it is null, callers get one shared object that
 * ignores every event.
 */
#include "forms/MainWindowHooks.h"

namespace qk {

namespace {

class NoMainWindow : public MainWindowHooks {
public:
    void portFailedToOpen() override {}
    void consoleIdentified(const QString&) override {}
    void linkLost() override {}
    void comPortChanged() override {}
    void consoleIdChangeSent() override {}
    void consoleIdChangeAnswered(const QString&) override {}
    void consoleIdChangeEnded(bool) override {}
};

MainWindowHooks* g_hooks = nullptr;

}  // namespace

void setMainWindowHooks(MainWindowHooks* hooks) { g_hooks = hooks; }
MainWindowHooks* mainWindowHooks() { return g_hooks; }

MainWindowHooks& mainWindow() {
    static NoMainWindow none;
    return g_hooks ? *g_hooks : none;
}

}  // namespace qk
