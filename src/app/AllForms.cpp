/*
 * Runs the link, routing, switch and level registrations in turn; a window command that none
 * registers opens nothing.
 */
#include "app/AllForms.h"

#include "levels/LevelForms.h"
#include "link/LinkForms.h"
#include "routing/RoutingForms.h"
#include "switches/SwitchForms.h"

namespace qk {

void registerAllForms() {
    registerLinkForms();
    registerRoutingForms();
    registerSwitchForms();
    registerLevelForms();
}

}  // namespace qk
