#pragma once

namespace qk {
// Registers the twenty routing windows with the window catalogue, each under
// its menu item ("mnuUtil1Main" .. "mnuUtil10Alt").
void registerRoutingForms();
}  // namespace qk

using qk::registerRoutingForms;
