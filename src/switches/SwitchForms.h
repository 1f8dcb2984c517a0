#pragma once

namespace qk {
// Registers the windows of the eight-position switches with the window
// catalogue under their menu items ("mnuEightPosSw", "mnuMainAltSel").
void registerSwitchForms();
}  // namespace qk
