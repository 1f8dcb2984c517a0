#pragma once
// Every window that a menu command opens, registered with the window catalogue
// (forms/FormCatalog.h). The program calls this once at start-up, before the
// main window is created.

namespace qk {

void registerAllForms();

}  // namespace qk
