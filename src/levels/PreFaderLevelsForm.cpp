/*
 * Sets up the two-row window and its read walk, in which step, strip and register rise together,
 * so no lookup table is needed.
 */
#include "levels/PreFaderLevelsForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"

namespace qk {

namespace {

constexpr int kFaderLeft = 95;

}  // namespace

QString InputRegisterField(int registerNumber) {
    if (registerNumber < 1 || registerNumber > kInputRegisters) return {};
    return HexByte(registerNumber);
}

PreFaderLevelsForm::PreFaderLevelsForm(QWidget* parent)
    : LevelCodeForm(Command::PreFaderLevel, kInputRegisters, LevelScale::PreFader, false, parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("PreFader Levels"));
    layOutTwoRows(QStringLiteral("Input A"), QStringLiteral("Input B"), kFaderLeft);
}

// Steps count from 0 and registers from 1: step 24 asks for "19", the first strip of the bottom
// row.
QByteArray PreFaderLevelsForm::walkRequest(int step) const {
    return ReadRequest(Command::PreFaderLevel, {InputRegisterField(step + 1)});
}

}  // namespace qk
