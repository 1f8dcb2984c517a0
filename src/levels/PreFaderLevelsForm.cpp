#include "levels/PreFaderLevelsForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"

#include <QStringList>

namespace qk {

namespace {

constexpr int kFaderLeft = 95;

}  // namespace

QString InputRegisterField(int registerNumber) {
    if (registerNumber < 1 || registerNumber > kInputRegisters) return {};
    return HexByte(registerNumber);
}

int InputRegisterNumber(const QString& field) {
    // Every reply is matched against all the fields: they are made once.
    static const QStringList fields = [] {
        QStringList made;
        for (int r = 1; r <= kInputRegisters; ++r) made << InputRegisterField(r);
        return made;
    }();
    return int(fields.indexOf(field)) + 1;
}

PreFaderLevelsForm::PreFaderLevelsForm(QWidget* parent)
    : LevelCodeForm(Command::PreFaderLevel, kInputRegisters, LevelScale::PreFader, false, parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("PreFader Levels"));
    layOutTwoRows(QStringLiteral("Input A"), QStringLiteral("Input B"), kFaderLeft);
}

QByteArray PreFaderLevelsForm::walkRequest(int step) const {
    return ReadRequest(Command::PreFaderLevel, {InputRegisterField(step + 1)});
}

int PreFaderLevelsForm::walkStepOf(const ReplyLine& line) const {
    return InputRegisterNumber(line.field(5, 2)) - 1;
}

}  // namespace qk
