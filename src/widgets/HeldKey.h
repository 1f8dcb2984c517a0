#pragma once
// A key held down acts once: its press acts, and its release when it is let
// go; a repeat acts as nothing, not pressing a control again, not clicking
// it, not activating a shortcut again. The controls that keys press and the
// shortcuts of the program keep this rule through the calls below.
//
// The toolkit marks a repeat as such where the windowing system tells it;
// X11 does not: it repeats a held key as a release and a press that share
// one timestamp, and the toolkit marks that pair only when it has already
// read the press as it takes the release, so many pairs come unmarked. No
// hand lets go of a key and presses it again within one millisecond: a press
// that comes with the timestamp of the same key's release just before it
// repeats the key, and so does that release.
//
// A press is told as it comes. A release is told by the key or mouse button
// event that comes next: a press of the same key at its time makes it a
// repeat, and it does nothing; anything else (another key, a mouse button,
// the same key later) makes it a real release, and what it does runs before
// that event is handled, so that a Tab or a click that follows at once finds
// the key's click done (should that event come while a handler sends or
// pauses, once the handler has finished). When nothing follows before the
// event loop turns, the release is real, and what it does runs from there
// (as ModalGuard's deferred work, so never inside a running handler).
//
// A key event that comes without the windowing system's code of the key, or
// without a timestamp, was made by the program or another one, not by a key
// held down: it is taken as it is marked.

#include <QKeySequence>
#include <QList>

#include <functional>

class QKeyEvent;
class QObject;
class QShortcut;
class QWidget;

namespace widgets::heldKey {

// Whether `press`, a key press or the shortcut check of one, repeats a held key.
bool repeats(const QKeyEvent& press);

// Runs `act` for `release`, the release of a key whose press the caller
// took, unless the release repeats the key: at once for one that the
// windowing system did not make, and otherwise once the event after it has
// told it real, as above; not at all if `owner` is gone by then.
void onRelease(QObject* owner, const QKeyEvent& release, std::function<void()> act);

// A shortcut of `parent` for `keys` that runs `act` for a new press of one
// of them and for none of its repeats.
QShortcut* shortcut(const QList<QKeySequence>& keys, QWidget* parent, std::function<void()> act);

}  // namespace widgets::heldKey
