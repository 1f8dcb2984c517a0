#include "switches/SwitchForms.h"

#include "link/FormCatalog.h"
#include "switches/MainAltSelectForm.h"

namespace qk {

void registerSwitchForms() {
    registerForm(QStringLiteral("mnuMainAltSel"), []() -> ChildForm* { return new MainAltSelectForm; });
}

}  // namespace qk
