/*
 * Lays out a pair of check boxes for each channel, reads the channels one request at a time and
 * writes a channel's pair back when a press on either box is released. Read steps and box pairs
 * count from 0 while channels count from 1, so step s fills boxes 2s and 2s + 1 for channel s + 1.
 * A valid reply marks its channel as read, and an invalid one marks it as unread.
 */
#include "levels/CueExclusiveForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "platform/Services.h"

#include <QFrame>
#include <QLabel>

namespace qk {

namespace {

constexpr int kClientWidth = 18090;
constexpr int kClientHeight = 13095;
constexpr int kPictureLeft = 2280;
constexpr int kPicturePitch = 600;

// Bits of the flags byte.
constexpr int kInputABit = 0x02;
constexpr int kInputBBit = 0x08;

}  // namespace

QString CueExclusiveFlags(bool inputA, bool inputB) {
    return HexByte((inputA ? kInputABit : 0) | (inputB ? kInputBBit : 0));
}

CueExclusiveForm::CueExclusiveForm(QWidget* parent)
    : ConsoleForm(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Cue Exclusive"));
    readWith(kCueChannels, [](int i) { return ReadRequest(Command::CueExclusive, {ChannelCode(i + 1)}); });
    layOut();
}

void CueExclusiveForm::layOut() {
    resize(widgets::twipsSize(kClientWidth, kClientHeight));

    widgets::boldLabel(this, QStringLiteral("Channel"), 24, Qt::AlignHCenter, 8400, 4680, 2055, 615)
        ->setObjectName(QStringLiteral("Label2_0"));
    widgets::boldLabel(this, QStringLiteral("Input A"), 12, Qt::AlignRight, 960, 6135, 1185, 345)
        ->setObjectName(QStringLiteral("Label1"));
    widgets::boldLabel(this, QStringLiteral("Input B"), 12, Qt::AlignRight, 720, 6615, 1425, 345)
        ->setObjectName(QStringLiteral("Label2_1"));

    for (int k = 0; k < kCueChannels; ++k) {
        // Twips from the window's left edge: the last column, k = 23, starts at 2280 + 600 * 23 =
        // 16080 and ends at 16575, within the client width of 18090.
        const int left = kPictureLeft + kPicturePitch * k;
        widgets::boldLabel(this, QString::number(k + 1), 18, Qt::AlignHCenter, left, 5400, 495, 375)
            ->setObjectName(QStringLiteral("Label3_%1").arg(k));
        auto* picture = new QFrame(this);
        picture->setObjectName(QStringLiteral("Picture1_%1").arg(k));
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widgets::placeTwips(picture, left, 5880, 495, 1200);
        for (int side = 0; side < 2; ++side) {
            const int i = 2 * k + side;
            auto* chk = new widgets::PressCheckBox([this, i] { return chkCueExMouseDown(i); },
                                                    [this, i] { chkCueExMouseUp(i); }, picture);
            chk->setObjectName(QStringLiteral("chkCueEx_%1").arg(i));
            widgets::placeTwipsInFrame(picture, chk, 120, side == 0 ? 240 : 720, 255, 255);
            chkCueEx_[i] = chk;
        }
        // Nothing to edit until the console has shown the channel.
        unlocks(k + 1, {chkCueEx_[2 * k], chkCueEx_[2 * k + 1]});
    }

    (new widgets::ProportionalResize(this))->captureDesign();
}

QCheckBox* CueExclusiveForm::box(int i) const {
    if (i < 0 || i >= kCueBoxes) return nullptr;
    return chkCueEx_[i];
}

bool CueExclusiveForm::channelRead(int channel) const { return isRead(channel); }

bool CueExclusiveForm::allChannelsRead() const { return allRead(1, kCueChannels); }

bool CueExclusiveForm::chkCueExMouseDown(int i) { return takesEdits(box(i)); }

void CueExclusiveForm::chkCueExMouseUp(int i) {
    // Asked again at the release, since the box may have stopped taking edits after the press.
    if (!takesEdits(box(i))) return;
    const int k = i / 2;
    // One byte carries both inputs, so the box that was not touched is sent too. Releasing box 7
    // gives k = 3 and channel 4; with box 6 ticked and box 7 clear the flags are "02".
    const QString flags = CueExclusiveFlags(chkCueEx_[2 * k]->isChecked(), chkCueEx_[2 * k + 1]->isChecked());
    link_.pause();
    link_.send(ConsoleFrame(Command::CueExclusive, {ChannelCode(k + 1)}, flags));
}

void CueExclusiveForm::onReply(const ReplyLine& line, int step) {
    const int channel = step + 1;
    // The low flags digit alone carries both inputs.
    const QString low = line.field(8, 1);
    // A digit "A" is 10, which has both 0x02 and 0x08 set, so both boxes are ticked. Without a
    // valid digit the boxes keep what they showed.
    if (IsHexDigits(low, 1)) {
        const int flags = HexValue(low);
        chkCueEx_[2 * (channel - 1)]->setChecked(flags & kInputABit);
        chkCueEx_[2 * (channel - 1) + 1]->setChecked(flags & kInputBBit);
        setRead(channel, true);
    } else {
        setRead(channel, false);
    }
    // Reached after an invalid reply as well, so one bad channel does not hold up those after it.
    readChain().advanceFrom(step);
}

}  // namespace qk
