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

}  // namespace qk::Module1
