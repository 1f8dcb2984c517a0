/*
 * Turns numbers into two-digit codes and assembles console messages. ConsoleFrame and ReadRequest
 * both go through buildFrame, which takes the address from Module1 and answers a malformed field
 * with an empty array, which ConsoleLink::send refuses.
 */
#include "link/ConsoleFrame.h"

#include "link/ModuleVariables.h"
#include "link/Numeric.h"

namespace qk {

QString ChannelCode(int channel) {
    if (channel < 1 || channel > kChannels) return {};
    return HexByte(channel);
}

// Builds each code in turn and compares, so "18" gives 24, while "19" or a one-digit "5" gives 0.
int channelForCode(const QString& code) {
    for (int n = 1; n <= kChannels; ++n)
        if (code == ChannelCode(n)) return n;
    return 0;
}

QString UtilityBusCode(int bus) {
    if (bus < 1 || bus > kUtilityBuses) return {};
    return HexByte(bus);
}

int utilityBusForCode(const QString& code) {
    for (int bus = 1; bus <= kUtilityBuses; ++bus)
        if (code == UtilityBusCode(bus)) return bus;
    return 0;
}

QString ConsoleIdPrefix() {
    // Always two digits: "[0" + ConsoleIdHex below 16, "[" + ConsoleIdHex above.
    return QStringLiteral("[") + HexByte(Module1::addressedConsole());
}

namespace {

QByteArray buildFrame(const QString& command, const QStringList& indexFields, const QString& payload) {
    const QString id = HexByte(Module1::addressedConsole());
    if (id.isEmpty() || !IsHexDigits(command, 2)) return {};
    if (indexFields.size() > 2) return {};
    for (const QString& field : indexFields)
        if (!IsHexDigits(field, 2)) return {};
    if (payload.size() > 4 || !IsValidInBase(payload, 16)) return {};
    // For console 5, command "03", index field "18" and payload "1F" this gives "[0503181F"; the
    // carriage return follows below.
    QString frame = QStringLiteral("[") + id + command + indexFields.join(QString()) + payload;
    QByteArray bytes = frame.toLatin1();
    bytes.append(kCarriageReturn);
    return bytes;
}

}  // namespace

QByteArray ConsoleFrame(const QString& command, const QStringList& indexFields, const QString& payload) {
    // A write without its value is no write (and must not turn into a read).
    if (payload.isEmpty()) return {};
    return buildFrame(command, indexFields, payload);
}

QByteArray ReadRequest(const QString& command, const QStringList& indexFields) {
    // Goes straight to buildFrame, because ConsoleFrame rejects the empty payload that makes this
    // a read.
    return buildFrame(command, indexFields, QString());
}

}  // namespace qk
