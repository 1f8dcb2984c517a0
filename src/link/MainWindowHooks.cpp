/*
 * Forwards what the windows ask of the main window to the one installed object, and names the menu
 * sets that follow the link. The object is held by a plain pointer and not owned, so it must stay
 * alive until another or null is installed.
 */
#include "link/MainWindowHooks.h"

namespace qk {

namespace {
MainWindowHooks* g_hooks = nullptr;
}

void setMainWindowHooks(MainWindowHooks* hooks) { g_hooks = hooks; }
MainWindowHooks* mainWindowHooks() { return g_hooks; }

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList& ConsoleMenus() {
    static const QStringList names{QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSws"),
                                   QStringLiteral("mnuChannelSets"), QStringLiteral("mnuOutputLevels"),
                                   QStringLiteral("mnucommunicate")};
    return names;
}

const QStringList& LinkLossMenus() {
    static const QStringList names{QStringLiteral("mnuUtilBusBusses"), QStringLiteral("mnuEightPosSw"),
                                   QStringLiteral("mnuOutputLevel"), QStringLiteral("mnuChannelSets"),
                                   QStringLiteral("mnucommunicate")};
    return names;
}

// With nothing installed the caption is dropped, not kept for a main window installed later.
void setMainCaption(const QString& caption) {
    if (g_hooks) g_hooks->setMainCaption(caption);
}

void setMenuEnabled(const QString& controlName, bool enabled) {
    if (g_hooks) g_hooks->setMenuEnabled(controlName, enabled);
}

void setMenusEnabled(const QStringList& controlNames, bool enabled) {
    for (const QString& name : controlNames) setMenuEnabled(name, enabled);
}

void disableLinkLossMenus() { setMenusEnabled(LinkLossMenus(), false); }

void loadComPortSelectionForm() {
    if (g_hooks) g_hooks->loadComPortSelectionForm();
}

}  // namespace qk
