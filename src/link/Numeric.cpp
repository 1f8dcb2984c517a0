/*
 * Converts between numbers and the digit texts used on the line, and shifts integers by way of
 * doubles. Input that cannot be converted gives an empty text, no value or 0, never an exception.
 * The parsers share IsValidInBase, so they agree on which digits count.
 */
#include "link/Numeric.h"

#include <cmath>
#include <limits>

namespace qk {
namespace {

const QString& digitAlphabet() {
    static const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return digits;
}

QString padded(int value, int width) {
    return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

// Saturates at the 32-bit limits, because casting an out-of-range double to an integer is
// undefined. NaN is tested first: it fails both comparisons and would reach the cast.
qint32 toInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

}  // namespace

QString HexByte(int value) {
    if (value < 0 || value > 0xFF) return {};
    return padded(value, 2);
}

QString HexWord(int value) {
    if (value < 0 || value > 0xFFFF) return {};
    return padded(value, 4);
}

QString HexNoPad(int value) { return QString::number(value, 16).toUpper(); }

// Matching is case-sensitive, so "1F" is valid in base 16 and "1f" is not. Empty text passes.
bool IsValidInBase(const QString& text, int base) {
    if (base < 2 || base > 36) return false;
    const QString digits = digitAlphabet().left(base);
    for (const QChar c : text)
        if (!digits.contains(c)) return false;
    return true;
}

std::optional<double> ParseBaseNumber(const QString& text, int base) {
    if (base < 2 || base > 36) return std::nullopt;
    if (!IsValidInBase(text, base)) return std::nullopt;
    double sum = 0.0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const int d = digitAlphabet().indexOf(text.at(i));
        // The leftmost digit carries the highest power: "1F" is 1 * 16 + 15 * 1 = 31.
        sum += d * std::pow(double(base), n - 1 - i);
    }
    // A very long text can overflow the double to infinity or NaN, which counts as no value.
    if (!std::isfinite(sum)) return std::nullopt;
    return sum;
}

int HexValue(const QString& text) {
    // Callers cut fields of at most four digits; anything longer is no field,
    // and neither is a value an int cannot hold.
    if (text.size() > 8) return 0;
    const std::optional<double> v = ParseBaseNumber(text, 16);
    // Eight digits can still be too large: "7FFFFFFF" is read, "80000000" gives 0.
    if (!v || *v > double(std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(*v);
}

bool IsHexDigits(const QString& text, int width) {
    return text.size() == width && IsValidInBase(text, 16);
}

// Overflow saturates instead of wrapping: 1 shifted by 31 gives 2147483647.
qint32 ShiftLeft(qint32 value, qint32 bits) {
    return toInt32(double(value) * std::pow(2.0, bits));
}

// Unlike >>, this rounds: 7 shifted by 1 is 3.5 and gives 4, while 5 gives 2.5 and then 2.
qint32 ShiftRight(qint32 value, qint32 bits) {
    // nearbyint rounds halves to even in the default rounding mode.
    return toInt32(std::nearbyint(double(value) / std::pow(2.0, bits)));
}

}  // namespace qk
