#pragma once
// The pre-fader levels of input A (top row) and input B (bottom row) of the 24
// channels: 48 strips, registers "01" to "30".

#include "levels/LevelCodeForm.h"

namespace qk {

constexpr int kInputRegisters = 48;

// The register field of a channel input: input A of channel n is register n,
// input B register n + 24, as two hexadecimal digits ("01" to "30").
QString InputRegisterField(int registerNumber);

class PreFaderLevelsForm : public LevelCodeForm {
    Q_OBJECT
public:
    explicit PreFaderLevelsForm(QWidget* parent = nullptr);

protected:
    QByteArray walkRequest(int step) const override;
    int stripOfStep(int step) const override { return step; }
    QString registerOf(int strip) const override { return InputRegisterField(strip + 1); }
};

}  // namespace qk
