#pragma once
// Number texts as they travel on the line, and the small numeric helpers the
// reply parsers use.

#include <QString>
#include <optional>

namespace qk {

// Two upper-case hexadecimal digits for 0..255; empty for anything else.
QString HexByte(int value);
// Four upper-case hexadecimal digits for 0..65535; empty for anything else.
QString HexWord(int value);
// Upper-case hexadecimal without leading zeros ("0" for 0).
QString HexNoPad(int value);

// True when every character of `text` is one of the first `base` characters of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" and the base is 2..36.
bool IsValidInBase(const QString& text, int base);
// The value of `text` in `base`; nothing for an invalid base or text. Empty text is 0.
std::optional<double> ParseBaseNumber(const QString& text, int base);
// ParseBaseNumber in base 16 with "no value" read as 0, as every reply parser
// takes it. At most 8 digits whose value fits in an int are read; anything
// else reads as 0 too.
int HexValue(const QString& text);
// True when `text` is exactly `width` upper-case hexadecimal digits.
bool IsHexDigits(const QString& text, int width);

qint32 ShiftLeft(qint32 value, qint32 bits);
// Quotient to the nearest integer, an exact half to the even neighbour.
qint32 ShiftRight(qint32 value, qint32 bits);

}  // namespace qk
