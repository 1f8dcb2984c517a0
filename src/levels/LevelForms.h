#pragma once

namespace qk {
// Registers the windows of channel levels, cue and factory presets with the
// window catalogue, each under the menu item that opens it.
void registerLevelForms();
}  // namespace qk
