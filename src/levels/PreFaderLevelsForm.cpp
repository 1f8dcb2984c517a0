#include "levels/PreFaderLevelsForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"
#include "platform/Layout.h"

namespace qk {

namespace {

constexpr int kClientWidth = 17610;
constexpr int kClientHeight = 13125;
constexpr int kChannels = 24;
constexpr int kStripLeft = 120;
constexpr int kStripPitch = 720;
constexpr int kFaderLeft = 95;

}  // namespace

QString InputRegisterField(int registerNumber) {
    if (registerNumber < 1 || registerNumber > kInputRegisters) return {};
    return HexByte(registerNumber);
}

int InputRegisterNumber(const QString& field) {
    for (int r = 1; r <= kInputRegisters; ++r)
        if (field == InputRegisterField(r)) return r;
    return 0;
}

PreFaderLevelsForm::PreFaderLevelsForm(QWidget* parent) : LevelCodeForm(Command::PreFaderLevel, kInputRegisters, LevelScale::PreFader, false, parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("PreFader Levels"));
    layOut();
}

void PreFaderLevelsForm::layOut() {
    resize(platform::twipsSize(kClientWidth, kClientHeight));
    const struct {
        int frameTop, numberTop;
        int titleLeft, titleTop;
        const char* caption;
        int captionTop;
    } rows[2] = {
        {1320, 840, 7680, 120, "Input A", 360},
        {7920, 7440, 7560, 6720, "Input B", 6960},
    };
    for (const auto& row : rows) {
        addCaption(QStringLiteral("Channel"), 24, row.titleLeft, row.titleTop, 2055, 615);
        addCaption(QString::fromLatin1(row.caption), 14.25, 120, row.captionTop, 1455, 375);
        for (int k = 0; k < kChannels; ++k) {
            const int left = kStripLeft + kStripPitch * k;
            addCaption(QString::number(k + 1), 18, left, row.numberTop, 615, 495);
            addStrip(left, row.frameTop, kFaderLeft);
        }
    }
    finishLayout();
}

QByteArray PreFaderLevelsForm::walkRequest(int step) const {
    return ReadRequest(Command::PreFaderLevel, {InputRegisterField(step + 1)});
}

int PreFaderLevelsForm::walkStepOf(const ReplyLine& line) const {
    return InputRegisterNumber(line.field(5, 2)) - 1;
}

}  // namespace qk
