#pragma once
// Messages to the console: "[", console ID, command code, index fields,
// payload, carriage return.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qk {

namespace Command {
inline const QString IdentifyConsole = QStringLiteral("01");
inline const QString SetConsoleId = QStringLiteral("01");
inline const QString PreFaderLevel = QStringLiteral("02");
inline const QString InputTrim = QStringLiteral("03");
inline const QString OutputLevel = QStringLiteral("04");
inline const QString CueExclusive = QStringLiteral("05");
inline const QString MainAltSwitchSelect = QStringLiteral("06");
inline const QString MainAltChannelSelect = QStringLiteral("07");
inline const QString MainRouting = QStringLiteral("08");
inline const QString AltRouting = QStringLiteral("09");
inline const QString EightSwitchSetup = QStringLiteral("0A");
inline const QString Termination = QStringLiteral("0B");
}  // namespace Command

constexpr char kCarriageReturn = '\r';

constexpr int kChannels = 24;
constexpr int kUtilityBuses = 10;

// ChannelCode: "01".."18" for channels 1..24; empty otherwise.
QString ChannelCode(int channel);
// The channel whose code is exactly `code`; 0 when there is none.
int channelForCode(const QString& code);
// UtilityBusCode: "01".."0A" for utility buses 1..10; empty otherwise.
QString UtilityBusCode(int bus);
// The bus whose code is exactly `code`; 0 when there is none.
int utilityBusForCode(const QString& code);

// "[" and the console ID field: the console last selected, identified or
// changed to (Module1::addressedConsole), always two digits.
QString ConsoleIdPrefix();

// A write: the whole frame, or an empty array when a field is missing or
// malformed (every field is upper-case hexadecimal: code and index fields two
// digits, payload one to four). An empty frame is never sent.
QByteArray ConsoleFrame(const QString& command, const QStringList& indexFields, const QString& payload);
// A frame without payload: a read request, or the identify.
QByteArray ReadRequest(const QString& command, const QStringList& indexFields = {});

}  // namespace qk
