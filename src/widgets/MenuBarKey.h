#pragma once
// F10 puts a main window's menu bar into keyboard mode, as pressing and
// letting go of Alt does: the first entry of the bar is highlighted, Left and
// Right move along the bar, Down or Enter opens the highlighted menu, Escape
// leaves. F10 again leaves it, as Alt again does. In that mode, however it
// came, the highlighted entry shows as one whose menu is open.
//
// The mode is the toolkit's own, which it enters on Alt alone and offers no
// call for: F10 hands the window the key events of Alt pressed and let go.
// So F10 behaves as Alt does in every respect; where the style gives Alt no
// keyboard mode, F10 does nothing either.
//
// F10 is a shortcut of the window: it acts only while the window is the
// active one, and so not while a modal box is open over it; while a handler
// sends or pauses it is dropped as every shortcut is (BusySection).

class QMainWindow;

namespace widgets {

// Gives `window` its F10, and its menu bar the look of its keyboard mode.
void addMenuBarKey(QMainWindow* window);

}  // namespace widgets
