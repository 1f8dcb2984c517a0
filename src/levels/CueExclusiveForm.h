#pragma once
// CueExclusiveForm (Form8, "Cue Exclusive"): whether input A and input B of
// each of the 24 channels are cue exclusive. The window reads the 24 channels
// when it opens and writes a channel's pair when a press on either of its
// boxes, by a mouse button or by the space bar, is released.

#include "link/ConsoleForm.h"
#include "link/ConsoleFrame.h"
#include "widgets/PressControl.h"

#include <QCheckBox>
#include <array>

namespace qk {

constexpr int kCueChannels = kChannels;
constexpr int kCueBoxes = 2 * kCueChannels;

// The flags of one channel as written: "00", "02" (input A), "08" (input B)
// or "0A" (both).
QString CueExclusiveFlags(bool inputA, bool inputB);

class CueExclusiveForm : public ConsoleForm {
    Q_OBJECT
public:
    explicit CueExclusiveForm(QWidget* parent = nullptr);

    // chkCueEx(i), i 0..47: channel i/2 + 1, input A at even i, input B at odd i.
    QCheckBox* box(int i) const;
    // True once channel n (1..24) has come back from the console valid.
    bool channelRead(int channel) const;
    bool allChannelsRead() const;

private:
    void layOut();

    // MouseDown and MouseUp of chkCueEx.
    bool chkCueExMouseDown(int i);
    void chkCueExMouseUp(int i);

    void onReply(const ReplyLine& line, int step) override;

    std::array<widgets::PressCheckBox*, kCueBoxes> chkCueEx_{};
};

}  // namespace qk
