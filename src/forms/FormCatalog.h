#pragma once
// The windows that menu commands open, by the control name of the menu item
// (e.g. "mnuUtil3Alt"), with what the main window needs to know of each. Each
// window family registers its own factories at start-up; a command whose
// window is not registered opens nothing.

#include <QString>
#include <QStringList>
#include <functional>

namespace qk {

class ChildForm;
using FormFactory = std::function<ChildForm*()>;

// How the main window treats a window beyond creating it.
struct FormTraits {
    // Its command, chosen while it is loaded, shows it again as it stands;
    // otherwise a loaded window whose own item is still enabled (its opening
    // failed) is loaded afresh.
    bool shownAgainAsItStands = false;
    // The menu item of its command is its own item, disabled while it is
    // open. A window without one leaves its item enabled.
    bool hasOwnMenuItem = true;
};

void registerForm(const QString& menuItem, FormFactory factory, FormTraits traits = {});
FormFactory formFactory(const QString& menuItem);
FormTraits formTraits(const QString& menuItem);
QStringList registeredMenuItems();

}  // namespace qk
