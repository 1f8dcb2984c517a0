#include "routing/RoutingWord.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"

namespace qk {

namespace {
// Weight of each point, by index: input A in the high byte, input B in the
// low; in each byte the channel-off group in the high nibble.
constexpr std::array<quint16, kRoutingPoints> kWeights = {
    0x0800, 0x0400, 0x0200, 0x0100,  // A, on
    0x8000, 0x4000, 0x2000, 0x1000,  // A, off
    0x0008, 0x0004, 0x0002, 0x0001,  // B, on
    0x0080, 0x0040, 0x0020, 0x0010,  // B, off
};
}  // namespace

quint16 routingPointWeight(RoutingPoint k) {
    if (k < 0 || k >= kRoutingPoints) return 0;
    return kWeights[static_cast<std::size_t>(k)];
}

RoutingWord RoutingWord::pack(const RoutingColumn& column) {
    quint16 word = 0;
    for (int k = 0; k < kRoutingPoints; ++k)
        if (column[static_cast<std::size_t>(k)]) word |= routingPointWeight(k);
    return RoutingWord(word);
}

std::optional<RoutingWord> RoutingWord::fromHex(const QString& digits) {
    if (!IsHexDigits(digits, 4)) return std::nullopt;
    return RoutingWord(static_cast<quint16>(HexValue(digits)));
}

RoutingColumn RoutingWord::unpack() const {
    RoutingColumn column{};
    for (int k = 0; k < kRoutingPoints; ++k) column[static_cast<std::size_t>(k)] = routed(k);
    return column;
}

QString RoutingWord::hex() const { return HexWord(value_); }

QByteArray RoutingWrite(const QString& command, const QString& busCode, int channel, RoutingWord word) {
    if (command != Command::MainRouting && command != Command::AltRouting) return {};
    return ConsoleFrame(command, {busCode, ChannelCode(channel)}, word.hex());
}

QByteArray RoutingReadRequest(const QString& command, const QString& busCode, int channel) {
    if (command != Command::MainRouting && command != Command::AltRouting) return {};
    return ReadRequest(command, {busCode, ChannelCode(channel)});
}

}  // namespace qk
