#pragma once
// A workspace of windows that follows the keyboard: when Tab, Shift+Tab, a
// shortcut or the program moves the focus to a control of one of its windows,
// the workspace scrolls as far as it takes to show the control with a margin
// round it, where the view has room for one, so that its caption shows too.
// A control larger than the workspace's view is brought in with its top left
// corner. A click that gives the focus scrolls nothing: the user sees what was
// clicked where it stands; nor does the focus coming back to a control from a
// menu, the menu bar or another window: the workspace stays where the user
// scrolled it meanwhile.

class QMdiArea;

namespace widgets {

// For the life of `area`.
void keepFocusInView(QMdiArea* area);

// How far a view on [seenFirst, seenLast] scrolls along one axis to show the
// span [first, last] with `margin` on either side, or as much of it as the
// view has room for: nothing when that much is in view, else just so far that
// it is; when the span is longer than the view, so far that its first end
// meets the view's.
int howFarToScroll(int first, int last, int seenFirst, int seenLast, int margin);

}  // namespace widgets
