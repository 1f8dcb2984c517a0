#pragma once
// A workspace of windows that follows the focus: when the keyboard or the
// program moves the focus to a control of one of its windows that is not
// wholly in view, the workspace scrolls just enough to show it, as a scroll
// area does for its focused control. A control larger than the workspace's
// view is brought in with its top left corner. A click that gives the focus
// scrolls nothing: the user sees what was clicked where it stands.

class QMdiArea;

namespace widgets {

// For the life of `area`.
void keepFocusInView(QMdiArea* area);

}  // namespace widgets
