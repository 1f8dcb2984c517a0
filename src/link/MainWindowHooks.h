#pragma once
// What the link needs of the main window, without depending on it: the main
// window installs itself here; with none installed every call does nothing.

#include <QString>

namespace qk {

class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;
    virtual void disableLinkLossMenus() = 0;
    virtual void setMainCaption(const QString& caption) = 0;
    // Loads and shows the COM port window (after a port failed to open).
    virtual void loadComPortSelectionForm() = 0;
};

void setMainWindowHooks(MainWindowHooks* hooks);
MainWindowHooks* mainWindowHooks();

}  // namespace qk
