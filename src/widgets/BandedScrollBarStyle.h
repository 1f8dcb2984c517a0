#pragma once
// The application's style for tall scroll bars that are painted often, such
// as the faders of the level windows: the same pixels, drawn in bands of
// fewer rows than the raster engine hands to worker threads.
//
// The raster engine splits a fill or a line of more than about a hundred
// pixel rows among the threads of the global pool and waits for them. For a
// bar a few hundred rows tall that wait costs many times what the drawing
// does, and a moved fader is painted inside the receive handler, before its
// pause. Each band is drawn whole into an image of its own height and then
// put in place, so its pixels come out as if the bar were drawn in one piece.
// A band draws the trough, which spans the bar, and only those other parts of
// the bar that reach into it; a band that the slider does not reach looks
// the same wherever the slider stands, and is drawn once and kept.
//
// A bar that holds the focus shows it with a frame in the highlight colour,
// which the application's style draws for no scroll bar; a bar without the
// focus has the style's pixels, as before.

class QStyle;

namespace widgets {

// One for the whole program, on a fresh instance of the application's style;
// null when that style cannot be made again (the bar then keeps its own).
QStyle* bandedScrollBarStyle();

}  // namespace widgets
