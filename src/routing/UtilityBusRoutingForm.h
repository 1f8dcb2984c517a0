#pragma once
// The routing window of one utility bus and routing set: 24 channel columns of
// 16 routing-point boxes and an ALL button per point. It reads the 24 words
// back when it opens and writes a column when a press on one of its boxes, by
// a mouse button or by the space bar, is released.

#include "link/ConsoleForm.h"
#include "widgets/PressControl.h"
#include "routing/RoutingFormInstance.h"
#include "routing/RoutingWord.h"

#include <array>

class QLabel;

namespace qk {

class UtilityBusRoutingForm : public ConsoleForm {
    Q_OBJECT
public:
    explicit UtilityBusRoutingForm(const RoutingFormInstance& instance, QWidget* parent = nullptr);

    const RoutingFormInstance& instance() const { return instance_; }

    // Box k of channel n (1..24) and the ALL button of row k; null out of range.
    QCheckBox* box(int channel, RoutingPoint k) const;
    QPushButton* allButton(RoutingPoint k) const;
    // The word the boxes of channel n show.
    RoutingWord columnWord(int channel) const;
    // True once channel n's word has come back valid from the console.
    bool columnRead(int channel) const;
    bool allColumnsRead() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    // Column handlers of chkCH1M1..chkCH24M1.
    bool chkMouseDown(int channel, RoutingPoint k);
    void chkMouseUp(int channel);
    void SendAllChannelRows();
    // Handlers of cmdCHALLM1.
    bool cmdAllMouseDown(RoutingPoint k);
    void cmdAllMouseUp();

    void onReply(const ReplyLine& line, int step) override;
    void setColumn(int channel, RoutingWord word);

    const RoutingFormInstance& instance_;
    // chkCH1M1..chkCH24M1 by channel - 1, each indexed by routing point.
    std::array<std::array<widgets::PressCheckBox*, kRoutingPoints>, kRoutingChannels> chkCHM1_{};
    std::array<widgets::PressButton*, kRoutingPoints> cmdCHALLM1_{};
    std::array<QLabel*, kRoutingPoints> rowCaptions_{};
};

}  // namespace qk
