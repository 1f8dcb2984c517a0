#include "switches/EightSwitchSetupForm.h"

#include "link/ConsoleFrame.h"
#include "link/Numeric.h"
#include "widgets/Layout.h"
#include "platform/Services.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <optional>
#include <vector>

namespace qk {

namespace {

struct Placed {
    const char* text;
    int left, top, width;
};

// chk8Sw(0..4), each 375 high.
const Placed kGroupingPlaces[EightSwitchSetupForm::kGroupingBoxes] = {
    {"All Eight Switches are Interlocked Together", 4320, 240, 4695},
    {"Switches 1 to 4 are Interlocked Together", 4320, 960, 4215},
    {"Switches 1 to 4 are Push On/Push Off or Momentary", 4320, 1320, 5295},
    {"Switches 5 to 8 are Interlocked Together", 4440, 3600, 4575},
    {"Switches 5 to 8 are Push On/Push Off or Momentary", 4440, 3960, 5295},
};
constexpr int kGroupingHeight = 375;
// The grouping boxes that stand above the first frame of switches.
constexpr int kGroupingBoxesAbove = 3;

// Picture1(0) holds switches 1 to 4, Picture1(1) switches 5 to 8.
constexpr int kFrameLeft = 4680;
constexpr int kFrameTops[2] = {1680, 4320};
constexpr int kFrameWidth = 6735;
constexpr int kFrameHeight = 1695;
// The type boxes inside a frame: one row per switch.
constexpr int kPushLeft = 240, kPushWidth = 3735;
constexpr int kMomentaryLeft = 3960, kMomentaryWidth = 2655;
constexpr int kTypeHeight = 255;
int typeTop(int switchInFrame) { return 120 + 360 * switchInFrame; }

// What a press on chk8Sw(j) does: the grouping boxes it clears, what it does
// to each frame (+1 show, -1 hide, 0 leave), and, for a choice about one
// group of four, the other group's interlocked box (the group is that box and
// the one after it) with the message shown when the release finds that group
// without a choice.
struct GroupingRule {
    std::array<bool, EightSwitchSetupForm::kGroupingBoxes> cleared;
    std::array<int, 2> frames;
    int otherInterlocked;
    const char* verify;
};
const GroupingRule kGroupingRules[EightSwitchSetupForm::kGroupingBoxes] = {
    {{false, true, true, true, true}, {-1, -1}, -1, nullptr},
    {{true, false, true, false, false}, {-1, 0}, 3, "Verify Selection of Switches 5 to 8"},
    {{true, true, false, false, false}, {+1, 0}, 3, "Verify Selection of Switches 5 to 8"},
    {{true, false, false, false, true}, {0, -1}, 1, "Verify Selection of Switches 1 to 4"},
    {{true, false, false, true, false}, {0, +1}, 1, "Verify Selection of Switches 1 to 4"},
};

// The mode digit of the register and the grouping boxes it stands for.
struct ModeRow {
    char digit;
    std::array<bool, EightSwitchSetupForm::kGroupingBoxes> ticked;
};
const ModeRow kModes[] = {
    {'0', {true, false, false, false, false}}, {'1', {false, true, false, true, false}},
    {'3', {false, false, true, true, false}},  {'5', {false, true, false, false, true}},
    {'7', {false, false, true, false, true}},
};

constexpr int kBuses = kUtilityBuses;

// A digit of the momentary mask: one upper-case hexadecimal digit.
std::optional<int> maskDigit(const QString& c) {
    if (!IsHexDigits(c, 1)) return std::nullopt;
    return HexValue(c);
}

const ModeRow* modeRow(const QString& c) {
    for (const ModeRow& row : kModes)
        if (c == QLatin1Char(row.digit)) return &row;
    return nullptr;
}

}  // namespace

EightSwitchSetupForm::EightSwitchSetupForm(QWidget* parent) : ConsoleForm(parent) {
    setUpForm(QStringLiteral("Form4"), QStringLiteral("Eight Position Switch Setup"), 15345, 7515);
    layOut();

    readWith(ReadRequest(Command::EightSwitchSetup));
    // Every receive event that is not a refusal ends with the frames and the
    // default pointer, whether or not a whole line has come.
    link_.setReceiveEndHandler([this] {
        showFrames();
        platform::restoreDefaultPointer();
    });
    std::vector<QWidget*> boxes(chk8Sw_.begin(), chk8Sw_.end());
    boxes.insert(boxes.end(), check1_.begin(), check1_.end());
    unlocks(kSetup, boxes);
}

void EightSwitchSetupForm::layOut() {
    setFont(widgets::arialFont(9.75, true));

    for (int j = 0; j < kGroupingBoxes; ++j) {
        const Placed& p = kGroupingPlaces[j];
        auto* box = new widgets::PressCheckBox([this, j] { return chk8SwMouseDown(j); },
                                                [this, j] { chk8SwMouseUp(j); }, this);
        box->setText(QString::fromLatin1(p.text));
        box->setObjectName(QStringLiteral("chk8Sw_%1").arg(j));
        widgets::placeTwips(box, p.left, p.top, p.width, kGroupingHeight);
        chk8Sw_[j] = box;
    }

    for (int k = 0; k < 2; ++k) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Picture1_%1").arg(k));
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        widgets::placeTwips(frame, kFrameLeft, kFrameTops[k], kFrameWidth, kFrameHeight);
        frame->hide();
        Picture1_[k] = frame;
    }

    for (int i = 0; i < kTypeBoxes; ++i) {
        const int sw = i / 2;  // switch sw + 1
        QFrame* frame = Picture1_[sw / 4];
        const bool momentary = i % 2 == 1;
        const QString text = momentary ? QStringLiteral("Switch %1 is Momentary").arg(sw + 1)
                                       : QStringLiteral("Switch %1 is Push on Push Off").arg(sw + 1);
        auto* box = new widgets::PressCheckBox([this, i] { return Check1MouseDown(i); },
                                                [this, i] { Check1MouseUp(i); }, frame);
        box->setText(text);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        if (momentary)
            widgets::placeTwipsInFrame(frame, box, kMomentaryLeft, typeTop(sw % 4), kMomentaryWidth, kTypeHeight);
        else
            widgets::placeTwipsInFrame(frame, box, kPushLeft, typeTop(sw % 4), kPushWidth, kTypeHeight);
        check1_[i] = box;
    }

    // Tab goes down the window as it reads: the grouping boxes above the first
    // frame, its switches row by row, then the boxes and the frame below it.
    std::vector<QWidget*> order(chk8Sw_.begin(), chk8Sw_.begin() + kGroupingBoxesAbove);
    order.insert(order.end(), check1_.begin(), check1_.begin() + kTypeBoxes / 2);
    order.insert(order.end(), chk8Sw_.begin() + kGroupingBoxesAbove, chk8Sw_.end());
    order.insert(order.end(), check1_.begin() + kTypeBoxes / 2, check1_.end());
    for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);
}

// Fixed border: in the main window its frame cannot be resized and offers no
// minimise or maximise.
bool EightSwitchSetupForm::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setWindowFlags(Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    return ChildForm::event(event);
}

QCheckBox* EightSwitchSetupForm::groupingBox(int j) const {
    return j >= 0 && j < kGroupingBoxes ? chk8Sw_[j] : nullptr;
}

QCheckBox* EightSwitchSetupForm::typeBox(int i) const { return i >= 0 && i < kTypeBoxes ? check1_[i] : nullptr; }

QFrame* EightSwitchSetupForm::switchFrame(int k) const { return k >= 0 && k < 2 ? Picture1_[k] : nullptr; }

void EightSwitchSetupForm::prepareRead() {
    for (int i = 0; i < kTypeBoxes; i += 2) check1_[i]->setChecked(true);
}

// ---- read-back -----------------------------------------------------------------

void EightSwitchSetupForm::onReply(const ReplyLine& line, int step) {
    const std::optional<int> low = maskDigit(line.field(6, 1));   // switches 1 to 4
    const std::optional<int> high = maskDigit(line.field(5, 1));  // switches 5 to 8
    const ModeRow* mode = modeRow(line.field(8, 1));
    auto setTypes = [this](int firstSwitch, int digit) {
        for (int b = 0; b < 4; ++b) {
            const int sw = firstSwitch + b;
            const bool momentary = (digit >> b) & 1;
            check1_[2 * sw + 1]->setChecked(momentary);
            check1_[2 * sw]->setChecked(!momentary);
        }
    };
    if (low) setTypes(0, *low);
    if (high) setTypes(4, *high);
    if (mode)
        for (int j = 0; j < kGroupingBoxes; ++j) chk8Sw_[j]->setChecked(mode->ticked[j]);
    // Any edit writes the whole register: only a whole valid one lets it, and
    // ends the read. After it nothing is out, and the console's echo of a
    // write fills nothing.
    const bool valid = low && high && mode;
    setRead(kSetup, valid);
    if (valid) readChain().advanceFrom(step);
}

void EightSwitchSetupForm::showFrames() {
    Picture1_[0]->setVisible(chk8Sw_[2]->isChecked());
    Picture1_[1]->setVisible(chk8Sw_[4]->isChecked());
}

// ---- editing -----------------------------------------------------------------

bool EightSwitchSetupForm::chk8SwMouseDown(int j) {
    if (!takesEdits(groupingBox(j))) return false;
    applyGroupingRule(j);
    ClearAllSwitchSelects();
    return true;
}

void EightSwitchSetupForm::chk8SwMouseUp(int j) {
    // After a refusal or a loss in the press's clears the release shows and
    // writes nothing: the refusal's or the loss's box is all that follows.
    if (!takesEdits(groupingBox(j)) || link_.ending()) return;
    const GroupingRule& rule = kGroupingRules[j];
    // A read-back handled since the press may have ticked what the press
    // cleared: the pressed box's rule holds over it.
    applyGroupingRule(j);
    chk8Sw_[j]->setChecked(true);
    showFrames();
    // A group of four left without a choice is made interlocked.
    const int other = rule.otherInterlocked;
    if (other >= 0 && !chk8Sw_[other]->isChecked() && !chk8Sw_[other + 1]->isChecked()) {
        chk8Sw_[other]->setChecked(true);
        platform::showMessage(this, QString::fromLatin1(rule.verify), platform::BoxIcon::None,
                              QStringLiteral("Verify Selection"));
    }
    writeSetup();
}

void EightSwitchSetupForm::applyGroupingRule(int j) {
    const GroupingRule& rule = kGroupingRules[j];
    for (int b = 0; b < kGroupingBoxes; ++b)
        if (rule.cleared[b]) chk8Sw_[b]->setChecked(false);
    for (int k = 0; k < 2; ++k)
        if (rule.frames[k] != 0) Picture1_[k]->setVisible(rule.frames[k] > 0);
}

bool EightSwitchSetupForm::Check1MouseDown(int i) {
    if (!takesEdits(typeBox(i))) return false;
    check1_[i ^ 1]->setChecked(false);
    ClearAllSwitchSelects();
    return true;
}

void EightSwitchSetupForm::Check1MouseUp(int i) {
    if (!takesEdits(typeBox(i)) || link_.ending()) return;
    // The partner again, in case a read-back since the press ticked it.
    check1_[i ^ 1]->setChecked(false);
    check1_[i]->setChecked(true);
    writeSetup();
}

// "00" to the main/alt switch selection of every utility bus, a pause before
// each frame and one after the last. A refusal that waits, or a lost port,
// ends them there: no clear and no pause more.
void EightSwitchSetupForm::ClearAllSwitchSelects() {
    for (int bus = 1; bus <= kBuses; ++bus) {
        link_.pause();
        link_.send(ConsoleFrame(Command::MainAltSwitchSelect, {UtilityBusCode(bus)}, QStringLiteral("00")));
    }
    link_.pause();
}

// The register as the boxes show it, with no pause before it; not sent over a
// refusal that came during the press's clears or the "Verify Selection" box.
void EightSwitchSetupForm::writeSetup() {
    int mask = 0;
    for (int k = 0; k < 8; ++k)
        if (check1_[2 * k + 1]->isChecked()) mask |= 1 << k;
    const int mode = chk8Sw_[0]->isChecked()
                         ? 0
                         : 1 + (chk8Sw_[2]->isChecked() ? 2 : 0) + (chk8Sw_[4]->isChecked() ? 4 : 0);
    link_.send(
        ConsoleFrame(Command::EightSwitchSetup, {}, HexByte(mask) + QLatin1Char('0') + QString::number(mode)));
}

}  // namespace qk
