#pragma once
// What the windows tell the main window, without depending on it: what
// happened to the link and the console. The main window decides what its title
// and menus show for each. It installs itself here; with none installed
// mainWindow() answers every event by doing nothing.

#include <QString>

namespace qk {

class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;
    // A window's port would not open (the window has hidden itself).
    virtual void portFailedToOpen() = 0;
    // The console answered the console selection window's identify.
    // `caption` is the title naming the console and its versions.
    virtual void consoleIdentified(const QString& caption) = 0;
    // The console refused a window, or the window's port went away.
    virtual void linkLost() = 0;
    // "OK" in the COM port window applied another port (the window has
    // unloaded itself).
    virtual void comPortChanged() = 0;
    // The console ID window sent a new ID; the console has not answered under
    // it yet.
    virtual void consoleIdChangeSent() = 0;
    // The console answered the console ID window's identify; `caption` as for
    // consoleIdentified.
    virtual void consoleIdChangeAnswered(const QString& caption) = 0;
    // The console ID window unloaded; `consoleIdentified` when the console
    // answered under the ID it has now and did not refuse.
    virtual void consoleIdChangeEnded(bool consoleIdentified) = 0;
};

void setMainWindowHooks(MainWindowHooks* hooks);
MainWindowHooks* mainWindowHooks();
// The installed main window, or one that ignores every event.
MainWindowHooks& mainWindow();

}  // namespace qk
