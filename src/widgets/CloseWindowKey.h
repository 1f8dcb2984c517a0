#pragma once
// Ctrl+F4, and Ctrl+W as on the Linux desktop, close the active window of a
// main window's workspace, as its close box does, whatever holds the focus in
// it (nothing, in a window without a control that takes the focus).
//
// They are shortcuts of the main window: they act only while that window is
// the active one, and so not while a modal box is open over it. They ask to
// close as a close box does, also while a handler runs (BusySection), and
// held down they ask once (HeldKey).
//
// A window of the workspace has its own close command, which some platforms
// give these keys as well; a key would then be claimed twice and do nothing.

class QMdiArea;
class QMdiSubWindow;
class QShortcut;

namespace widgets {

// Gives the main window of `area` its keys that close the active window;
// returns their shortcut.
QShortcut* addCloseWindowKeys(QMdiArea* area);

// Takes those keys off the close command of `window`, a window of the
// workspace, leaving them to the main window.
void takeCloseWindowKeysOff(QMdiSubWindow* window);

}  // namespace widgets
