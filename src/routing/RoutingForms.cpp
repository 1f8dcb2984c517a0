/*
 * Turns each table row into a catalogue entry that builds its window when called.
 */
#include "routing/RoutingForms.h"

#include "forms/FormCatalog.h"
#include "routing/UtilityBusRoutingForm.h"

namespace qk {

void registerRoutingForms() {
    for (const RoutingFormInstance& instance : RoutingFormInstances()) {
        // The factory outlives this loop, so it captures the address of the static row.
        const RoutingFormInstance* row = &instance;
        registerForm(instance.menuItemText(), [row]() -> ChildForm* { return new UtilityBusRoutingForm(*row); });
    }
}

}  // namespace qk
