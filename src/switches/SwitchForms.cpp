#include "switches/SwitchForms.h"

#include "link/FormCatalog.h"
#include "switches/EightSwitchSetupForm.h"

namespace qk {

void registerSwitchForms() {
    registerForm(QStringLiteral("mnuEightPosSw"), []() -> ChildForm* { return new EightSwitchSetupForm; });
}

}  // namespace qk
