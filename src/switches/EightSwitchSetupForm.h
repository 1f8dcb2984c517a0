#pragma once
// EightSwitchSetupForm (Form4, "Eight Position Switch Setup"): for each of
// the console's eight push-buttons whether it is push on/push off or
// momentary, and how the switches are interlocked. Reads the "0A" register
// when it opens; every press on a box clears the main/alt switch selection of
// all ten utility buses, and its release writes the register as the boxes
// then show it.

#include "link/ConsoleForm.h"
#include "widgets/PressControl.h"

#include <QFrame>
#include <array>

namespace qk {

class EightSwitchSetupForm : public ConsoleForm {
    Q_OBJECT
public:
    static constexpr int kGroupingBoxes = 5;
    static constexpr int kTypeBoxes = 16;

    explicit EightSwitchSetupForm(QWidget* parent = nullptr);

    // chk8Sw(j), j = 0..4; Check1(i), i = 0..15 (even: push on/push off of
    // switch i/2 + 1, odd: its momentary box); Picture1(k), k = 0..1. Null out
    // of range.
    QCheckBox* groupingBox(int j) const;
    QCheckBox* typeBox(int i) const;
    QFrame* switchFrame(int k) const;
    // True once a whole valid register has come back: until then the boxes
    // take no edit.
    bool editable() const { return isRead(kSetup); }

protected:
    bool event(QEvent* event) override;

private:
    // The one register the window reads.
    static constexpr int kSetup = 0;

    void layOut();
    // Every switch push on/push off until the console says otherwise.
    void prepareRead() override;

    // Handlers of chk8Sw and Check1. A press is taken, and gets its release,
    // only while the boxes take edits.
    bool chk8SwMouseDown(int j);
    void chk8SwMouseUp(int j);
    bool Check1MouseDown(int i);
    void Check1MouseUp(int i);
    // What a press on chk8Sw(j) does to the screen: the grouping boxes it
    // clears, the frames it shows or hides.
    void applyGroupingRule(int j);
    void ClearAllSwitchSelects();
    void writeSetup();

    void onReply(const ReplyLine& line, int step) override;
    // Each frame shows while its group's "Push On/Push Off or Momentary" box
    // is ticked.
    void showFrames();

    std::array<widgets::PressCheckBox*, kGroupingBoxes> chk8Sw_{};
    std::array<widgets::PressCheckBox*, kTypeBoxes> check1_{};
    std::array<QFrame*, 2> Picture1_{};
};

}  // namespace qk
