#pragma once

namespace qk {
// Registers the level windows with the window catalogue: "mnuPreFaderLevel"
// and "mnuOutputLevel".
void registerLevelForms();
}  // namespace qk
