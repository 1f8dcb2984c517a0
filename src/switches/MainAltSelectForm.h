#pragma once
// The main/alt routing select window: for each of the ten utility buses, the
// eight-position switch (eight boxes) and the channel condition (four lists)
// that switch the bus to its alternate routing. It reads both registers of
// every bus when it opens and writes a bus's register at each change.

#include "link/ChildForm.h"
#include "link/ConsoleFrame.h"
#include "link/ConsoleLink.h"
#include "link/ReadChain.h"

#include <QByteArray>
#include <array>

class QCheckBox;
class QComboBox;

namespace qk {

class MainAltSelectForm : public ChildForm {
    Q_OBJECT
public:
    static constexpr int kBuses = kUtilityBuses;
    static constexpr int kSwitches = 8;
    static constexpr int kLists = 4;  // channel, input, cue, channel on/off

    explicit MainAltSelectForm(QWidget* parent = nullptr);

    void load() override;
    void unload() override;

    // Box k (0..7, switch k + 1) and list k (0..3) of bus 1..10; null out of range.
    QCheckBox* box(int bus, int k) const;
    QComboBox* list(int bus, int k) const;
    // True once the bus's "06" / "07" register has come back valid.
    bool switchesRead(int bus) const;
    bool conditionsRead(int bus) const;
    bool readComplete() const { return chain_.finished(); }
    const ConsoleLink& link() const { return link_; }

private:
    void layOut();

    // Press and release of chkMain_Alt1R..chkMain_Alt10R: a press is taken
    // only while the row's switches take edits.
    bool chkMainAltMouseDown(int bus);
    void chkMainAltMouseUp(int bus, int k);
    // Click of Combo1..Combo10.
    void WriteChannelCondition(int bus);

    void onReply(const ReplyLine& line);
    void onSwitchReply(int bus, const ReplyLine& line);
    void onConditionReply(int bus, const ReplyLine& line);
    void setSwitchesRead(int bus, bool read);
    void setConditionsRead(int bus, bool read);
    bool handles() const { return !link_.refused(); }
    static QByteArray readRequest(int i);

    ConsoleLink link_{this, RefusalForm::Full};
    ReadChain chain_;
    // chkMain_AltNR and ComboN by bus - 1.
    std::array<std::array<QCheckBox*, kSwitches>, kBuses> chkMainAlt_{};
    std::array<std::array<QComboBox*, kLists>, kBuses> combo_{};
    std::array<bool, kBuses> switchesRead_{};
    std::array<bool, kBuses> conditionsRead_{};
};

}  // namespace qk
