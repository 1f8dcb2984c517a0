#pragma once

namespace qk {
// Registers the windows of the eight-position switches with the window
// catalogue, each under its menu item ("mnuEightPosSw").
void registerSwitchForms();
}  // namespace qk
