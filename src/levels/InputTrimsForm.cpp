#include "levels/InputTrimsForm.h"

#include "levels/LevelScales.h"
#include "levels/PreFaderLevelsForm.h"
#include "link/ConsoleFrame.h"
#include "link/Numeric.h"

namespace qk {

namespace {

// Text boxes of the trim windows are 9.75 pt.
constexpr qreal kTextPoints = 9.75;
constexpr int kFaderLeft = 90;
constexpr int kStrips = 2 * kTrimChannels;
constexpr int kSecondPass = kTrimChannels;

// A trim fader's position is 255 minus the code it stands for.
int codeOf(int position) { return kTrimBarBottom - position; }

}  // namespace

QString TrimsFormInstance::registerField(int channelIndex) const {
    if (channelIndex < 0 || channelIndex >= kTrimChannels) return {};
    return InputRegisterField(firstRegister + channelIndex);
}

const std::array<TrimsFormInstance, 2>& TrimsFormInstances() {
    static const std::array<TrimsFormInstance, 2> instances{{
        {"Form7", "Input A Level Trims", 1, "mnuChanInputATrims"},
        {"Form12", "Input B Level Trims", 25, "mnuChanInputBTrims"},
    }};
    return instances;
}

InputTrimsForm::InputTrimsForm(const TrimsFormInstance& instance, QWidget* parent)
    : LevelStripForm(Design{kStrips, kStrips, kTrimBarTop, kTrimBarBottom, kTextPoints, false, true}, parent),
      instance_(instance) {
    setObjectName(QString::fromLatin1(instance.form));
    setWindowTitle(QString::fromLatin1(instance.caption));
    layOutTwoRows(QStringLiteral("Left"), QStringLiteral("Right"), kFaderLeft);
}

// Both passes ask for the instance's registers in channel order.
QByteArray InputTrimsForm::walkRequest(int step) const {
    return ReadRequest(Command::InputTrim, {instance_.registerField(step % kTrimChannels)});
}

// The first pass takes the left code, the second the right code.
std::optional<LevelStripForm::Shown> InputTrimsForm::replyValue(const ReplyLine& line, int step) const {
    const int at = step < kSecondPass ? 7 : 9;
    if (!line.isHexField(at, 2)) return std::nullopt;
    const int code = line.hexField(at, 2);
    return Shown{kTrimBarBottom - code, StripText(TrimToDb(code))};
}

// The channel's register with its left and its right code, whichever moved.
QByteArray InputTrimsForm::writeFor(int strip) const {
    const int channel = strip % kTrimChannels;
    const QString payload = HexByte(codeOf(fader(channel)->position())) +
                            HexByte(codeOf(fader(channel + kTrimChannels)->position()));
    return ConsoleFrame(Command::InputTrim, {instance_.registerField(channel)}, payload);
}

QString InputTrimsForm::textFor(int strip) const { return StripText(TrimToDb(codeOf(fader(strip)->position()))); }

}  // namespace qk
