#pragma once
// The main/alt routing select window: for each of the ten utility buses, the
// eight-position switch (eight boxes) and the channel condition (four lists)
// that switch the bus to its alternate routing. It reads both registers of
// every bus when it opens and writes a bus's register at each change.

#include "link/ConsoleForm.h"
#include "link/ConsoleFrame.h"

#include <QByteArray>
#include <array>

class QCheckBox;
class QComboBox;

namespace qk {

class MainAltSelectForm : public ConsoleForm {
    Q_OBJECT
public:
    static constexpr int kBuses = kUtilityBuses;
    static constexpr int kSwitches = 8;
    static constexpr int kLists = 4;  // channel, input, cue, channel on/off

    explicit MainAltSelectForm(QWidget* parent = nullptr);

    // Box k (0..7, switch k + 1) and list k (0..3) of bus 1..10; null out of range.
    QCheckBox* box(int bus, int k) const;
    QComboBox* list(int bus, int k) const;
    // True once the bus's "06" / "07" register has come back valid.
    bool switchesRead(int bus) const;
    bool conditionsRead(int bus) const;
    bool readComplete() const { return readChain().finished(); }

private:
    void layOut();

    // Press and release of chkMain_Alt1R..chkMain_Alt10R: a press is taken
    // only while the row's switches take edits.
    bool chkMainAltMouseDown(int bus, int k);
    void chkMainAltMouseUp(int bus, int k);
    // Click of Combo1..Combo10.
    void WriteChannelCondition(int bus);

    // The load is placed at its own size and starts with every list at its
    // first entry.
    void placeAtLoad() override;
    void prepareRead() override;

    void onReply(const ReplyLine& line, int step) override;
    void onSwitchReply(int bus, const ReplyLine& line);
    void onConditionReply(int bus, const ReplyLine& line);
    // Register i of the read, also the key of what it unlocks: "0A", then
    // "06" of buses 1..10, then "07" of buses 1..10.
    static QByteArray readRequest(int i);
    static int switchesKey(int bus) { return bus; }
    static int conditionsKey(int bus) { return kBuses + bus; }

    // chkMain_AltNR and ComboN by bus - 1.
    std::array<std::array<QCheckBox*, kSwitches>, kBuses> chkMainAlt_{};
    std::array<std::array<QComboBox*, kLists>, kBuses> combo_{};
};

}  // namespace qk
