#pragma once
// Ctrl+F4 closes the active window of a main window's workspace, as its close
// box does, whatever holds the focus in it (nothing, in a window without a
// control that takes the focus).
//
// It is a shortcut of the main window: it acts only while that window is the
// active one, and so not while a modal box is open over it; pressed while a
// handler sends or pauses, it closes the window once that handler has
// finished, as every request to close does (BusySection). Held down,
// it closes one window, not the next that becomes active by auto-repeat: a
// press counts as the key's repeat when the toolkit marks it so, or when it
// comes with the timestamp of the key's last release.
//
// A window of the workspace has its own close command, which some platforms
// give Ctrl+F4 as well; the key would then be claimed twice and do nothing.
// Each window therefore leaves the key to the main window.

class QMdiArea;
class QMdiSubWindow;
class QShortcut;

namespace widgets {

// Gives the main window of `area` its Ctrl+F4; returns that shortcut.
QShortcut* addCloseWindowKey(QMdiArea* area);

// Takes Ctrl+F4 off the close command of `window`, a window of the workspace.
void leaveCloseWindowKey(QMdiSubWindow* window);

}  // namespace widgets
