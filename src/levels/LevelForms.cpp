#include "levels/LevelForms.h"

#include "levels/CueExclusiveForm.h"
#include "levels/FactoryPresetsForm.h"
#include "link/FormCatalog.h"

namespace qk {

void registerLevelForms() {
    registerForm(QStringLiteral("mnucueEx"), [] { return new CueExclusiveForm; });
    registerForm(QStringLiteral("mnuFactoryPresets"), [] { return new FactoryPresetsForm; });
}

}  // namespace qk
