#pragma once
// The windows that menu commands open, by the control name of the menu item
// (e.g. "mnuUtil3Alt"). Each window family registers its own factories at
// start-up; a command whose window is not registered opens nothing.

#include <QString>
#include <QStringList>
#include <functional>

namespace qk {

class ChildForm;
using FormFactory = std::function<ChildForm*()>;

void registerForm(const QString& menuItem, FormFactory factory);
FormFactory formFactory(const QString& menuItem);
QStringList registeredMenuItems();

}  // namespace qk
