#include "levels/FactoryPresetsForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "widgets/PushButton.h"
#include "platform/Services.h"

namespace qk {

namespace {

struct ElementBox {
    const char* caption;
    int left, top;
};
// Check1(0)..Check1(9): two columns, not in index order on the screen.
const ElementBox kBoxes[kFactoryElements] = {
    {"Input A Level Trims", 360, 240},
    {"Input B Level Trims", 360, 600},
    {"PreFader Levels", 360, 960},
    {"Cue Exclusive", 360, 1320},
    {"Output Levels", 4560, 240},
    {"Main Utility Buses", 4560, 960},
    {"Alt Utility Buses", 4560, 1320},
    {"Utility Bus Main/Alt Routing Select", 4560, 1920},
    {"Eight Position Switch Setup", 4560, 2280},
    {"Serial Port Termination", 360, 1920},
};

const QString kTrimDefault = QStringLiteral("7F7F");      // 0 dB left and right
const QString kPreFaderDefault = QStringLiteral("DA5A");  // 0 dB
const QString kOutputDefault = QStringLiteral("F5F5");    // 0 dB

// One frame per register first..last of a command with one index field.
void appendRegisters(QList<QByteArray>& frames, const QString& command, int first, int last,
                     const QString& payload) {
    for (int r = first; r <= last; ++r) frames << ConsoleFrame(command, {HexByte(r)}, payload);
}

// Every channel of every utility bus, bus by bus, routed nowhere.
void appendRouting(QList<QByteArray>& frames, const QString& command) {
    for (int bus = 1; bus <= kUtilityBuses; ++bus)
        for (int channel = 1; channel <= kChannels; ++channel)
            frames << ConsoleFrame(command, {UtilityBusCode(bus), ChannelCode(channel)}, QStringLiteral("0000"));
}

}  // namespace

QList<QByteArray> FactoryElementFrames(int element) {
    QList<QByteArray> frames;
    switch (element) {
        case 0: appendRegisters(frames, Command::InputTrim, 0x01, 0x18, kTrimDefault); break;
        case 1: appendRegisters(frames, Command::InputTrim, 0x19, 0x30, kTrimDefault); break;
        case 2: appendRegisters(frames, Command::PreFaderLevel, 0x01, 0x30, kPreFaderDefault); break;
        case 3: appendRegisters(frames, Command::CueExclusive, 0x01, 0x18, QStringLiteral("00")); break;
        case 4:
            // Register "0B" is not an output.
            appendRegisters(frames, Command::OutputLevel, 0x01, 0x0A, kOutputDefault);
            appendRegisters(frames, Command::OutputLevel, 0x0C, 0x10, kOutputDefault);
            break;
        case 5: appendRouting(frames, Command::MainRouting); break;
        case 6: appendRouting(frames, Command::AltRouting); break;
        case 7:
            for (int bus = 1; bus <= kUtilityBuses; ++bus) {
                frames << ConsoleFrame(Command::MainAltChannelSelect, {UtilityBusCode(bus)}, QStringLiteral("0000"));
                frames << ConsoleFrame(Command::MainAltSwitchSelect, {UtilityBusCode(bus)}, QStringLiteral("00"));
            }
            break;
        case 8: frames << ConsoleFrame(Command::EightSwitchSetup, {}, QStringLiteral("0000")); break;
        case 9: frames << ConsoleFrame(Command::Termination, {}, QStringLiteral("00")); break;
        default: break;
    }
    return frames;
}

// The window reads nothing: its load shows no hourglass and sends no request.
FactoryPresetsForm::FactoryPresetsForm(QWidget* parent) : ConsoleForm(parent) {
    setUpForm(QStringLiteral("Form14"), QStringLiteral("Return to Factory Presets"), 8745, 4395);
    link_.setShowsHourglass(false);
    layOut();
}

void FactoryPresetsForm::layOut() {
    setFont(widgets::arialFont(9.75, true));
    for (int i = 0; i < kFactoryElements; ++i) {
        auto* chk = new widgets::PressCheckBox([this] { return handles(); }, [this, i] { check1MouseUp(i); }, this);
        chk->setObjectName(QStringLiteral("Check1_%1").arg(i));
        chk->setText(QString::fromLatin1(kBoxes[i].caption));
        widgets::placeTwips(chk, kBoxes[i].left, kBoxes[i].top, 3975, 255);
        check1_[i] = chk;
    }
    command1_ = new widgets::PushButton(QStringLiteral("Proceed"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    widgets::placeTwips(command1_, 1920, 3000, 1815, 855);
    connect(command1_, &QPushButton::clicked, this, &FactoryPresetsForm::command1Click);
}

QCheckBox* FactoryPresetsForm::box(int i) const {
    if (i < 0 || i >= kFactoryElements) return nullptr;
    return check1_[i];
}

void FactoryPresetsForm::check1MouseUp(int i) {
    if (i != kEightSwitchElement || !handles()) return;
    QCheckBox* mainAlt = check1_[kMainAltSelectElement];
    if (check1_[kEightSwitchElement]->isChecked()) {
        mainAlt->setChecked(true);
        mainAlt->setEnabled(false);
    } else {
        mainAlt->setEnabled(true);
        mainAlt->setChecked(false);
    }
}

void FactoryPresetsForm::command1Click() {
    if (!handles() || !link_.portOpen()) return;
    // The sequence holds the program for its whole length: what the console
    // sends meanwhile waits until it has ended, but a refusal among it ends
    // the sequence where it is, as a lost port does (below).
    // Each pause paints what has changed before it: "WAIT" from the first
    // frame on, each element's box disabled once its frames have gone.
    command1_->setEnabled(false);
    command1_->setText(QStringLiteral("WAIT"));
    platform::showHourglass();

    // A lost port, or a refusal that comes meanwhile, ends it there: nothing
    // more goes out, so the frames and pauses left are skipped, and the loss
    // or the refusal is handled at once after it.
    for (int e = 0; e < kFactoryElements; ++e) {
        if (!check1_[e]->isChecked()) continue;
        for (const QByteArray& frame : FactoryElementFrames(e)) {
            link_.send(frame);
            link_.pause();
        }
        check1_[e]->setEnabled(false);
    }

    for (QCheckBox* chk : check1_) chk->setEnabled(true);
    command1_->setText(QStringLiteral("Proceed"));
    command1_->setEnabled(true);
    platform::restoreDefaultPointer();
}

}  // namespace qk
