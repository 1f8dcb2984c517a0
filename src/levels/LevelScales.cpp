// Built with floating-point contraction off: every product and sum below is
// rounded to a double on its own. A fused multiply-add gives other codes
// (position 5628 would write 5F9C instead of 5F9B). The intermediates are
// volatile as well, for compilers that do not take the option.

#include "levels/LevelScales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>

namespace qk {
namespace {

struct TaperSegment {
    double breakpoint;  // x above this lies in the segment
    double slope;
    double offset;
};

// Segments 1 to 8, loudest first; below the last breakpoint lies segment 9.
constexpr TaperSegment kSegments[] = {
    {56255, 0.3462, 42846.783},  {49151, 0.4523, 36878.4112}, {41983, 0.4481, 37084.9888},
    {36415, 0.577, 31673.232},   {30015, 1.0039, 16126.9776}, {23359, 0.9653, 17285.5552},
    {16255, 0.9271, 18177.944},  {9024, 1.7546, 4726.2224},
};
constexpr double kBottomSlope = 2.2784;
constexpr double kBarToTaper = 2.000030519;
constexpr int kCodes = 65536;
constexpr int kPositions = kLevelBarTop + 1;

// The position each of the 65536 codes brings a fader to, made once.
const std::array<std::uint16_t, kCodes>& positionOfCode() {
    static const std::array<std::uint16_t, kCodes> table = [] {
        std::array<std::uint16_t, kCodes> t{};
        // The codes rise with the position and the top gives 65535, so every
        // code has a lowest position at or above it.
        int position = 0;
        int atPosition = BarToLevelCode(0);
        for (int code = 0; code < kCodes; ++code) {
            while (atPosition < code && position < kLevelBarTop) atPosition = BarToLevelCode(++position);
            t[code] = static_cast<std::uint16_t>(position);
        }
        return t;
    }();
    return table;
}

int clampCode(int code) { return std::clamp(code, 0, kCodes - 1); }

}  // namespace

double BarToTaperInput(int position) {
    const volatile double product = double(std::clamp(position, kLevelBarBottom, kLevelBarTop)) * kBarToTaper;
    return std::floor(product);
}

double FaderTaper(double x) {
    for (const TaperSegment& s : kSegments) {
        if (x > s.breakpoint) {
            const volatile double product = x * s.slope;
            const volatile double sum = product + s.offset;
            return std::max(0.0, std::floor(sum));
        }
    }
    const volatile double product = x * kBottomSlope;
    return std::max(0.0, std::floor(product));
}

int BarToLevelCode(int position) { return static_cast<int>(FaderTaper(BarToTaperInput(position))); }

LevelBar LevelCodeToBar(int code) {
    code = clampCode(code);
    return LevelBar{positionOfCode()[static_cast<std::size_t>(code)], code};
}

DbValue LevelCodeToDb(int code, LevelScale scale) {
    const volatile double a = double(clampCode(code)) * 102.0;
    const volatile double b = a / 65535.0;
    const volatile double c = b - 87.0;
    const volatile double d = c * 100.0;
    const int k = static_cast<int>(std::floor(d));
    if (k <= -8700) return DbValue{true, 0, 100};
    return DbValue{false, scale == LevelScale::Output ? k - 1100 : k, 100};
}

DbValue TrimToDb(int trimCode) { return DbValue{false, std::clamp(trimCode, 0, 255) - 127, 10}; }

QString StripText(const DbValue& value, const QLocale& locale) {
    if (value.bottom) return QStringLiteral("INF");
    const int magnitude = std::abs(value.units);
    QString number = value.units < 0 ? QStringLiteral("-") : QString();
    number += QString::number(magnitude / value.perDb);
    if (const int fraction = magnitude % value.perDb) {
        const int digits = value.perDb == 100 ? 2 : 1;
        QString text = QString::number(fraction).rightJustified(digits, QLatin1Char('0'));
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        number += locale.decimalPoint() + text;
    }
    return number + QStringLiteral("\r\ndB");
}

}  // namespace qk
