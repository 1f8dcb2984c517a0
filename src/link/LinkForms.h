#pragma once
// The windows of the console link: their registration with the menu commands,
// and what the console selection and console ID windows share.

#include <QString>

namespace qk {

class ReplyLine;

// Registers Form1 under "mnuSelectConsole", Form9 under "mnuCngConsID",
// Form10 under "mnuserportterm", Form11 under "mnuSelComPort" and Form33 under
// "mnuAbout". Form1 is shown again as it stands and has no own item; Form11
// and Form33 have no port.
void registerLinkForms();

// The main window's title after an identify reply: the console number and the
// version characters at p+5 to p+8 of `line`. Only characters before the
// line's first carriage return are taken, and no control character.
QString ConsoleStatusCaption(int consoleId, const ReplyLine& line);

}  // namespace qk
