#include "levels/LevelForms.h"

#include "levels/OutputLevelsForm.h"
#include "levels/PreFaderLevelsForm.h"
#include "link/FormCatalog.h"

namespace qk {

void registerLevelForms() {
    registerForm(QStringLiteral("mnuPreFaderLevel"), []() -> ChildForm* { return new PreFaderLevelsForm; });
    registerForm(QStringLiteral("mnuOutputLevel"), []() -> ChildForm* { return new OutputLevelsForm; });
}

}  // namespace qk
