#include "switches/MainAltSelectForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "widgets/PressControl.h"
#include "platform/Services.h"
#include "widgets/WheelPassing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QStyle>

namespace qk {

// ---- layout ------------------------------------------------------------------

namespace {

constexpr int kClientWidth = 15240;
constexpr int kClientHeight = 13320;
// Where the load puts the window, and its size there, frame included.
constexpr int kLoadWidth = 16020;
constexpr int kLoadHeight = 9870;

constexpr int kRowTops[MainAltSelectForm::kBuses] = {3240, 4080, 4920, 5760, 6480,
                                                     7320, 8160, 9000, 9840, 10680};
// Label1, Label11..Label13, Label14(0), Label14(1), Label15..Label18.
constexpr const char* kRowLabels[MainAltSelectForm::kBuses] = {
    "Label1", "Label11", "Label12", "Label13", "Label14_0", "Label14_1", "Label15", "Label16", "Label17", "Label18"};

struct ListPlace {
    int left, width;
};
constexpr ListPlace kListPlaces[MainAltSelectForm::kLists] = {{1680, 1935}, {3960, 1935}, {6240, 2295}, {8880, 2655}};

QStringList listEntries(int k) {
    switch (k) {
        case 0: {
            QStringList entries{QStringLiteral("Select Channel")};
            for (int channel = 1; channel <= kChannels; ++channel) entries << QStringLiteral("Channel %1").arg(channel);
            return entries;
        }
        case 1: return {"Select Input A/B", "Input A", "Input B", "Input A or B"};
        case 2: return {"Select Cue On/Off", "Cue Off", "Cue On", "Cue On Or Off"};
        default: return {"Select Channel On/Off", "Channel Off", "Channel On", "Channel On or Off"};
    }
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, qreal points, int left, int top,
              int width, int height) {
    QLabel* l = widgets::boldLabel(parent, text, points, Qt::AlignLeft, left, top, width, height);
    l->setObjectName(name);
    return l;
}

// A switch box. Scaled down with the window, it keeps room for its whole
// indicator.
class SwitchBox : public widgets::PressCheckBox {
public:
    SwitchBox(PressHandler onPress, ReleaseHandler onRelease, QWidget* parent)
        : PressControl(std::move(onPress), std::move(onRelease), parent) {
        setMinimumSize(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                       style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
    }
};

}  // namespace

QByteArray MainAltSelectForm::readRequest(int i) {
    if (i == 0) return ReadRequest(Command::EightSwitchSetup);
    if (i <= kBuses) return ReadRequest(Command::MainAltSwitchSelect, {UtilityBusCode(i)});
    return ReadRequest(Command::MainAltChannelSelect, {UtilityBusCode(i - kBuses)});
}

MainAltSelectForm::MainAltSelectForm(QWidget* parent)
    : ConsoleForm(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Utility Bus Main/Alt Routing Select"));
    readWith(1 + 2 * kBuses, &MainAltSelectForm::readRequest);
    layOut();
}

void MainAltSelectForm::layOut() {
    resize(widgets::twipsSize(kClientWidth, kClientHeight));

    label(this, QStringLiteral("Label10"), QStringLiteral("Eight Position Switches"), 12, 12240, 2400, 2775, 375);
    for (int k = 1; k <= kSwitches; ++k)
        label(this, QStringLiteral("Label%1").arg(k + 1), QString::number(k), 9.75, 12240 + 360 * (k - 1), 2880,
              255, 375);

    for (int bus = 1; bus <= kBuses; ++bus) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Picture%1").arg(bus));
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widgets::placeTwips(frame, 120, kRowTops[bus - 1], 15015, 615);

        QLabel* caption = label(frame, QString::fromLatin1(kRowLabels[bus - 1]),
                                QStringLiteral("Utility Bus %1").arg(bus), 9.75, 0, 0, 0, 0);
        widgets::placeTwipsInFrame(frame, caption, 120, 120, 1455, 255);

        for (int k = 0; k < kLists; ++k) {
            // The wheel scrolls the main window's area, never the pick.
            auto* list = new widgets::WheelPassing<QComboBox>(frame);
            list->setObjectName(QStringLiteral("Combo%1_%2").arg(bus).arg(k));
            list->setFont(widgets::arialFont(9.75, true));
            list->addItems(listEntries(k));
            widgets::placeTwipsInFrame(frame, list, kListPlaces[k].left, 100, kListPlaces[k].width, 360);
            // Only a user's pick raises this; the window's own selections are quiet.
            connect(list, &QComboBox::activated, this, [this, bus] { WriteChannelCondition(bus); });
            combo_[bus - 1][k] = list;
        }

        for (int k = 0; k < kSwitches; ++k) {
            auto* chk = new SwitchBox([this, bus, k] { return chkMainAltMouseDown(bus, k); },
                                      [this, bus, k] { chkMainAltMouseUp(bus, k); }, frame);
            chk->setObjectName(QStringLiteral("chkMain_Alt%1R_%2").arg(bus).arg(k));
            widgets::placeTwipsInFrame(frame, chk, 12120 + 360 * k, 120, 255, 255);
            chkMainAlt_[bus - 1][k] = chk;
        }
        // A part of a row the console has not shown takes no edit, and looks it.
        unlocks(switchesKey(bus), {chkMainAlt_[bus - 1].begin(), chkMainAlt_[bus - 1].end()});
        unlocks(conditionsKey(bus), {combo_[bus - 1].begin(), combo_[bus - 1].end()});
    }

    (new widgets::ProportionalResize(this))->captureDesign();
}

// ---- load and unload ------------------------------------------------------------

void MainAltSelectForm::placeAtLoad() {
    frame()->setGeometry(QRect(QPoint(0, 0), widgets::twipsSize(kLoadWidth, kLoadHeight)));
}

void MainAltSelectForm::prepareRead() {
    for (int k = 0; k < kLists; ++k)
        for (const auto& lists : combo_) widgets::SelectComboQuietly(lists[k], 0);
}

// ---- controls ------------------------------------------------------------------

QCheckBox* MainAltSelectForm::box(int bus, int k) const {
    if (bus < 1 || bus > kBuses || k < 0 || k >= kSwitches) return nullptr;
    return chkMainAlt_[bus - 1][k];
}

QComboBox* MainAltSelectForm::list(int bus, int k) const {
    if (bus < 1 || bus > kBuses || k < 0 || k >= kLists) return nullptr;
    return combo_[bus - 1][k];
}

bool MainAltSelectForm::switchesRead(int bus) const { return bus >= 1 && bus <= kBuses && isRead(switchesKey(bus)); }

bool MainAltSelectForm::conditionsRead(int bus) const {
    return bus >= 1 && bus <= kBuses && isRead(conditionsKey(bus));
}

bool MainAltSelectForm::chkMainAltMouseDown(int bus, int k) { return takesEdits(box(bus, k)); }

// The row keeps at most the pressed box and is written as it then shows.
void MainAltSelectForm::chkMainAltMouseUp(int bus, int k) {
    if (!takesEdits(box(bus, k))) return;
    link_.pause();
    int mask = 0;
    for (int j = 0; j < kSwitches; ++j) {
        QCheckBox* chk = chkMainAlt_[bus - 1][j];
        if (j != k) chk->setChecked(false);
        if (chk->isChecked()) mask |= 1 << j;
    }
    link_.send(ConsoleFrame(Command::MainAltSwitchSelect, {UtilityBusCode(bus)}, HexByte(mask)));
}

// The whole register as the four lists show it, whichever of them was picked
// (the four wait for the one register).
void MainAltSelectForm::WriteChannelCondition(int bus) {
    if (!takesEdits(list(bus, 0))) return;
    link_.pause();
    // A port lost during the pause ends the pick; the loss is handled after it.
    if (!link_.portOpen()) return;
    if (!link_.OpenConsolePort()) return;
    const auto& lists = combo_[bus - 1];
    const int channel = lists[0]->currentIndex();
    QString payload = QStringLiteral("0000");
    if (channel >= 1) {
        const qint32 flags =
            ShiftLeft(lists[3]->currentIndex(), 4) | ShiftLeft(lists[2]->currentIndex(), 2) | lists[1]->currentIndex();
        payload = HexByte(channel) + HexByte(flags);
    }
    link_.send(ConsoleFrame(Command::MainAltChannelSelect, {UtilityBusCode(bus)}, payload));
}

// ---- read-back ----------------------------------------------------------------

// The read asks first for the eight-switch register, whose reply only moves
// it on, then for the switches of buses 1 to 10, then for their conditions
// (see readRequest).
void MainAltSelectForm::onReply(const ReplyLine& line, int step) {
    if (step == 0)
        readChain().advanceFrom(0);
    else if (step <= kBuses)
        onSwitchReply(step, line);
    else
        onConditionReply(step - kBuses, line);
}

void MainAltSelectForm::onSwitchReply(int bus, const ReplyLine& line) {
    // Digits that are not the register's leave the row's switches as they
    // were, closed to edits; the read goes on to the next register all the same.
    const bool valid = line.isHexField(7, 2);
    if (valid) {
        const int mask = line.hexField(7, 2);
        for (int k = 0; k < kSwitches; ++k) chkMainAlt_[bus - 1][k]->setChecked(mask & (1 << k));
    }
    setRead(switchesKey(bus), valid);
    readChain().advanceFrom(switchesKey(bus));
}

void MainAltSelectForm::onConditionReply(int bus, const ReplyLine& line) {
    // Digits that are not the register's, or a channel the list cannot show,
    // leave the row's lists as they were, closed to edits; the read goes on to
    // the next register all the same.
    const bool valid = line.isHexField(7, 4) && line.hexField(7, 2) <= kChannels;
    if (valid) {
        const int channel = line.hexField(7, 2);
        const int flags = line.hexField(9, 2);
        const auto& lists = combo_[bus - 1];
        // Bits 6 and 7 of the flags are no condition.
        widgets::SelectComboQuietly(lists[0], channel);
        widgets::SelectComboQuietly(lists[1], flags & 3);
        widgets::SelectComboQuietly(lists[2], ShiftRight(flags & 12, 2));
        widgets::SelectComboQuietly(lists[3], ShiftRight(flags & 48, 4));
    }
    setRead(conditionsKey(bus), valid);
    readChain().advanceFrom(conditionsKey(bus));
}

}  // namespace qk
