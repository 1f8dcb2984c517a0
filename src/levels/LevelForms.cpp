/*
 * Fills the form catalogue with menu item names, each paired with a factory lambda; a window is
 * constructed only when its factory is called.
 */
#include "levels/LevelForms.h"

#include "forms/FormCatalog.h"
#include "levels/CueExclusiveForm.h"
#include "levels/FactoryPresetsForm.h"
#include "levels/InputTrimsForm.h"
#include "levels/OutputLevelsForm.h"
#include "levels/PreFaderLevelsForm.h"

namespace qk {

void registerLevelForms() {
    registerForm(QStringLiteral("mnuPreFaderLevel"), []() -> ChildForm* { return new PreFaderLevelsForm; });
    registerForm(QStringLiteral("mnuOutputLevel"), []() -> ChildForm* { return new OutputLevelsForm; });
    // Each factory keeps a reference to its list element, not a copy, so the elements must outlive
    // the registered factories.
    for (const TrimsFormInstance& instance : TrimsFormInstances())
        registerForm(QString::fromLatin1(instance.menuItem),
                     [&instance]() -> ChildForm* { return new InputTrimsForm(instance); });
    registerForm(QStringLiteral("mnucueEx"), []() -> ChildForm* { return new CueExclusiveForm; });
    registerForm(QStringLiteral("mnuFactoryPresets"), []() -> ChildForm* { return new FactoryPresetsForm; });
}

}  // namespace qk
