#pragma once
// The level windows proper (pre-fader and output): each strip writes one level
// code through the fader taper to its own register and shows it in dB on the
// window's scale.

#include "levels/LevelScales.h"
#include "levels/LevelStrip.h"

namespace qk {

class LevelCodeForm : public LevelStripForm {
    Q_OBJECT
protected:
    LevelCodeForm(const QString& command, int strips, LevelScale scale, bool pauseAfterReply, QWidget* parent);

    // The register field of a strip.
    virtual QString registerOf(int strip) const = 0;

    std::optional<Shown> replyValue(const ReplyLine& line, int step) const override;
    QByteArray writeFor(int strip) const override;
    QString textFor(int strip) const override;

private:
    QString command_;
    LevelScale scale_;
};

}  // namespace qk
