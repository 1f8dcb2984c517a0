#pragma once
// The fifteen output levels: PGM left and right, AUD left and right, TEL and
// utility buses 1 to 10, one strip each in one row.

#include "levels/LevelCodeForm.h"

namespace qk {

constexpr int kOutputStrips = 15;

// The register field of each strip ("0B" belongs to no output).
QString OutputLevelRegister(int strip);

class OutputLevelsForm : public LevelCodeForm {
    Q_OBJECT
public:
    explicit OutputLevelsForm(QWidget* parent = nullptr);

protected:
    QByteArray walkRequest(int step) const override;
    int stripOfStep(int step) const override;
    QString registerOf(int strip) const override { return OutputLevelRegister(strip); }

private:
    void layOut();
};

}  // namespace qk
