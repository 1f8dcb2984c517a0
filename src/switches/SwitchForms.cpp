/*
 * Pairs each menu key with a factory, so a window is built, without a parent, only when its
 * factory is called.
 */
#include "switches/SwitchForms.h"

#include "forms/FormCatalog.h"
#include "switches/EightSwitchSetupForm.h"
#include "switches/MainAltSelectForm.h"

namespace qk {

void registerSwitchForms() {
    registerForm(QStringLiteral("mnuEightPosSw"), []() -> ChildForm* { return new EightSwitchSetupForm; });
    registerForm(QStringLiteral("mnuMainAltSel"), []() -> ChildForm* { return new MainAltSelectForm; });
}

}  // namespace qk
