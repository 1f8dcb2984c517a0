#pragma once
// What the windows need of the main window, without depending on it: its
// caption, the enabled state of its menu controls (by control name) and the
// COM port window. The main window installs itself here; with none installed
// every call does nothing.

#include <QString>
#include <QStringList>

namespace qk {

class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;
    virtual void setMainCaption(const QString& caption) = 0;
    // `controlName` is a menu control's name, e.g. "mnuUtilBusBusses".
    virtual void setMenuEnabled(const QString& controlName, bool enabled) = 0;
    // Loads and shows the COM port window (after a port failed to open).
    virtual void loadComPortSelectionForm() = 0;
};

void setMainWindowHooks(MainWindowHooks* hooks);
MainWindowHooks* mainWindowHooks();

// The menu sets that follow the state of the link.
const QStringList& ConsoleMenus();   // the five top-level menus needing a console
const QStringList& LinkLossMenus();  // what a lost link disables, in that order

// Null-safe calls on the installed main window.
void setMainCaption(const QString& caption);
void setMenuEnabled(const QString& controlName, bool enabled);
void setMenusEnabled(const QStringList& controlNames, bool enabled);
void disableLinkLossMenus();
void loadComPortSelectionForm();

}  // namespace qk
