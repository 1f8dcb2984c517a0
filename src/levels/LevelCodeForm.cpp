#include "levels/LevelCodeForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"

namespace qk {

namespace {
// Text boxes of the level windows are 9 pt.
constexpr qreal kTextPoints = 9.0;
}  // namespace

LevelCodeForm::LevelCodeForm(const QString& command, int strips, LevelScale scale, bool pauseAfterReply,
                             QWidget* parent)
    : LevelStripForm(Design{strips, strips, kLevelBarTop, kLevelBarBottom, kTextPoints, pauseAfterReply, false},
                     parent),
      command_(command),
      scale_(scale) {
    // The position lookup is made on first use: make it now, so that no reply
    // waits for it.
    LevelCodeToBar(0);
}

// Only four upper-case hexadecimal digits are a level.
std::optional<LevelStripForm::Shown> LevelCodeForm::replyValue(const ReplyLine& line, int) const {
    if (!line.isHexField(7, 4)) return std::nullopt;
    const LevelBar bar = LevelCodeToBar(line.hexField(7, 4));
    return Shown{bar.position, StripText(LevelCodeToDb(bar.code, scale_))};
}

QByteArray LevelCodeForm::writeFor(int strip) const {
    return ConsoleFrame(command_, {registerOf(strip)}, HexWord(BarToLevelCode(fader(strip)->position())));
}

QString LevelCodeForm::textFor(int strip) const {
    return StripText(LevelCodeToDb(BarToLevelCode(fader(strip)->position()), scale_));
}

}  // namespace qk
