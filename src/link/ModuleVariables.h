#pragma once
// The four values every window shares: the addressed console and the PC port.

#include <QString>
#include <QtGlobal>

namespace qk::Module1 {

extern qint16 ConsoleId;        // 0..255; 0 means none chosen
extern QString ConsoleIdHex;    // ConsoleId as last converted, no leading zeros
extern qint16 ComPort;          // 1..4, the port the next opening uses
extern qint16 AppliedComPort;   // the port console selection last started with

// Start-of-run values.
void reset();
// ConsoleId := id, ConsoleIdHex := its hexadecimal text.
void setConsole(int id);
// The console that frames address: the one ConsoleIdHex names, that is the
// console last selected, identified or changed to (a click in the console list
// changes only ConsoleId until "Select"). 0 while ConsoleIdHex is empty; -1
// when it names no console, so that no frame is built.
int addressedConsole();

}  // namespace qk::Module1
