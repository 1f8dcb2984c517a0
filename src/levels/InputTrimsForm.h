#pragma once
// The left and right input trims of the 24 channels, for input A (Form7) or
// input B (Form12): 48 strips, left trims in the top row and right trims below.
// One register holds both trims of a channel; the window reads each register
// twice, taking the left trims in a first pass and the right trims in a
// second, and every write carries both.

#include "levels/LevelStrip.h"
#include "link/ConsoleFrame.h"

#include <array>

namespace qk {

constexpr int kTrimChannels = kChannels;

struct TrimsFormInstance {
    const char* form;      // "Form7" or "Form12"
    const char* caption;   // the window's title
    int firstRegister;     // register of channel 1: 1 for input A, 25 for input B
    const char* menuItem;  // the main window's item that opens it

    // The register field of channel index 0..23.
    QString registerField(int channelIndex) const;
};

const std::array<TrimsFormInstance, 2>& TrimsFormInstances();

class InputTrimsForm : public LevelStripForm {
    Q_OBJECT
public:
    explicit InputTrimsForm(const TrimsFormInstance& instance, QWidget* parent = nullptr);

    const TrimsFormInstance& instance() const { return instance_; }

protected:
    QByteArray walkRequest(int step) const override;
    int stripOfStep(int step) const override { return step; }
    std::optional<Shown> replyValue(const ReplyLine& line, int step) const override;
    QByteArray writeFor(int strip) const override;
    QString textFor(int strip) const override;
    int pairedStrip(int strip) const override { return (strip + kTrimChannels) % (2 * kTrimChannels); }

private:
    const TrimsFormInstance& instance_;
};

}  // namespace qk
