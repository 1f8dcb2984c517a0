/*
 * Holds the shared console and port values as plain globals; setConsole changes number and text
 * together, while code writing ConsoleId alone leaves the addressed console as it was.
 */
#include "link/ModuleVariables.h"

#include "link/Numeric.h"

namespace qk::Module1 {

qint16 ConsoleId = 0;
QString ConsoleIdHex;
qint16 ComPort = 1;
qint16 AppliedComPort = 1;

void reset() {
    ConsoleId = 0;
    ConsoleIdHex.clear();
    ComPort = 1;
    AppliedComPort = 1;
}

void setConsole(int id) {
    ConsoleId = static_cast<qint16>(id);
    ConsoleIdHex = qk::HexNoPad(id);
}

// "1F" gives 31; "100" is too long and gives -1.
int addressedConsole() {
    if (ConsoleIdHex.isEmpty()) return 0;
    if (ConsoleIdHex.size() > 2 || !qk::IsValidInBase(ConsoleIdHex, 16)) return -1;
    return qk::HexValue(ConsoleIdHex);
}

}  // namespace qk::Module1
