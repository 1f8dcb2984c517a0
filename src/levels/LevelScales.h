#pragma once
// The number scales of the level windows: fader position to the 16-bit level
// code through the fader taper, level code back to a fader position, level and
// trim codes to dB, and the text a strip shows.

#include <QLocale>
#include <QString>

namespace qk {

// A level fader runs from 0 (bottom, silent) to 32767 (top, loudest).
constexpr int kLevelBarBottom = 0;
constexpr int kLevelBarTop = 32767;
// A trim fader runs from 0 (top, loudest) to 255 (bottom).
constexpr int kTrimBarTop = 0;
constexpr int kTrimBarBottom = 255;

// Taper input x for a level fader position: 2 x position, 65535 at the top.
double BarToTaperInput(int position);
// The nine-segment curve from taper input to level code (a whole number).
double FaderTaper(double x);
// The level code a fader position writes.
int BarToLevelCode(int position);

// Where a received level code puts a fader: the lowest position whose code is
// at or above it (so a code that several positions share brings the fader to
// the lowest of them), and the code the strip shows, which is the received one.
struct LevelBar {
    int position = 0;
    int code = 0;
};
LevelBar LevelCodeToBar(int code);

enum class LevelScale { PreFader, Output };

// A dB value as a whole number of 1/perDb dB, or the bottom mark ("INF").
struct DbValue {
    bool bottom = false;
    int units = 0;
    int perDb = 100;
    bool operator==(const DbValue& o) const {
        return bottom == o.bottom && (bottom || (units == o.units && perDb == o.perDb));
    }
};

// Hundredths of a dB on the pre-fader scale (-87..+15) or 11 dB lower on the
// output scale; the bottom mark for codes 0 to 6.
DbValue LevelCodeToDb(int code, LevelScale scale);
// Tenths of a dB: (code - 127) / 10.
DbValue TrimToDb(int trimCode);

// "INF" for the bottom mark; otherwise the plain decimal number, with the
// locale's decimal separator and no trailing zeros, then CR LF and "dB".
QString StripText(const DbValue& value, const QLocale& locale = QLocale());

}  // namespace qk
