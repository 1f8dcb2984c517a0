#pragma once
// The sixteen routing points of one channel on a utility bus, the 16-bit word
// that holds one bit per point, and the frames of the two routing commands.

#include "link/ConsoleFrame.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace qk {

constexpr int kRoutingPoints = 16;
constexpr int kRoutingChannels = kChannels;

// Point k = 8 x input (A 0, B 1) + 4 x channel state (on 0, off 1)
//         + 2 x tap (pre-fader 0, post-fader 1) + side (left 0, right 1).
using RoutingPoint = int;

// The weight of point k in the word; 0 for an index outside 0..15.
quint16 routingPointWeight(RoutingPoint k);
// The same input, channel state and side with the other tap.
constexpr RoutingPoint tapPartner(RoutingPoint k) { return k ^ 2; }

using RoutingColumn = std::array<bool, kRoutingPoints>;

class RoutingWord {
public:
    constexpr RoutingWord() = default;
    constexpr explicit RoutingWord(quint16 value) : value_(value) {}

    static RoutingWord pack(const RoutingColumn& column);
    // Exactly four upper-case hexadecimal digits; nothing for anything else.
    static std::optional<RoutingWord> fromHex(const QString& digits);

    quint16 value() const { return value_; }
    bool routed(RoutingPoint k) const { return (value_ & routingPointWeight(k)) != 0; }
    RoutingColumn unpack() const;
    // Four upper-case hexadecimal digits, most significant first.
    QString hex() const;

    friend bool operator==(RoutingWord a, RoutingWord b) { return a.value_ == b.value_; }

private:
    quint16 value_ = 0;
};

// The write of one channel's word, and the read request of one channel, for
// the command "08" or "09" and a bus code. Empty when a field is malformed.
QByteArray RoutingWrite(const QString& command, const QString& busCode, int channel, RoutingWord word);
QByteArray RoutingReadRequest(const QString& command, const QString& busCode, int channel);

}  // namespace qk
