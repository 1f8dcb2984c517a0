/*
 * Shows one bus's routing as a grid of ticks and exchanges it with the console over the link. The
 * constructor sets up the read of the channels, then builds the controls; each reply lands in
 * onReply, which moves the read on, fills the column and marks it read or unread. A press alters
 * only the boxes and a release sends: a box release writes its own column, and an ALL release runs
 * that same write for channel after channel. The boxes are the form's only store of the routing,
 * so a write is packed from them, and an unread column is not written.
 */
#include "routing/UtilityBusRoutingForm.h"

#include "widgets/Layout.h"
#include "widgets/RotatedLabel.h"
#include "platform/Services.h"

#include <QFrame>
#include <QLabel>

namespace qk {

// ---- layout ------------------------------------------------------------------

namespace {

// Positions and sizes are in twips. Column 24 starts at 3720 + 600 * 23 = 17520 and ends at 18015,
// just left of the ALL column, which ends at 18615 inside the client width. A change of pitch or
// width has to keep that room.
constexpr int kClientWidth = 18855;
constexpr int kClientHeight = 7650;
constexpr int kColumnLeft = 3720;
constexpr int kColumnPitch = 600;
constexpr int kColumnTop = 600;
constexpr int kColumnWidth = 495;
constexpr int kAllLeft = 18120;

// Top of row k inside its column: groups of four, 360 apart, 600 between groups.
int boxTop(int k) { return 240 + 360 * (k % 4) + 1680 * (k / 4); }

struct RowCaption {
    const char* text;
    int left, top, width;
};
// Indexed by routing point, so the order must match the bits of the point index: side changes
// fastest, then tap, channel state and input. Row 6, for example, is input A, channel off,
// post-fader left.
const RowCaption kRowCaptions[kRoutingPoints] = {
    {"PREFADER LEFT", 2160, 900, 1350},   {"PREFADER RIGHT", 2040, 1245, 1455},
    {"POSTFADER LEFT", 2040, 1605, 1485}, {"POSTFADER RIGHT", 1920, 1965, 1590},
    {"PREFADER LEFT", 2160, 2580, 1350},  {"PREFADER RIGHT", 2040, 2925, 1455},
    {"POSTFADER LEFT", 2040, 3285, 1485}, {"POSTFADER RIGHT", 1920, 3630, 1590},
    {"PREFADER LEFT", 2160, 4245, 1350},  {"PREFADER RIGHT", 2040, 4605, 1455},
    {"POSTFADER LEFT", 2040, 4965, 1485}, {"POSTFADER RIGHT", 1920, 5325, 1590},
    {"PREFADER LEFT", 2160, 5910, 1350},  {"PREFADER RIGHT", 2040, 6240, 1455},
    {"POSTFADER LEFT", 2040, 6645, 1485}, {"POSTFADER RIGHT", 1920, 7005, 1590},
};

QFont arialBold(qreal points) { return widgets::arialFont(points, true); }

// Sets the captions smaller, all alike, until each whole text fits its label.
template <class Labels>
void fitToLabels(const Labels& labels) {
    // One font is shared by the whole set, starting from the first label's. The labels must
    // already have their text and size, because both are measured here.
    QFont f = labels[0]->font();
    auto fits = [&f](const QLabel* l) {
        const QFontMetrics m(f);
        const QRect room = l->contentsRect();
        return m.horizontalAdvance(l->text()) <= room.width() && m.height() <= room.height();
    };
    // The font only shrinks from label to label, so those already checked still fit. Each step
    // takes 5 percent off, 9 points becoming 8.55, and the floor of 1 point ends the loop for a
    // label too small for its text.
    for (const QLabel* l : labels)
        while (!fits(l) && f.pointSizeF() > 1) f.setPointSizeF(qMax<qreal>(1, f.pointSizeF() * 0.95));
    for (QLabel* l : labels) l->setFont(f);
}

void rotated(QWidget* parent, const QString& text, qreal points, int left, int top, int width, int height) {
    auto* l = new widgets::RotatedLabel(text, parent);
    l->setFont(arialBold(points));
    widgets::placeTwips(l, left, top, width, height);
}

QFrame* columnBox(QWidget* parent, int left, int height) {
    auto* box = new QFrame(parent);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    widgets::placeTwips(box, left, kColumnTop, kColumnWidth, height);
    return box;
}

}  // namespace

// The form holds a reference to `instance`, which must therefore outlive it; the rows of the
// static table do.
UtilityBusRoutingForm::UtilityBusRoutingForm(const RoutingFormInstance& instance, QWidget* parent)
    : ConsoleForm(parent), instance_(instance) {
    setObjectName(QString::fromLatin1(instance_.form));
    setWindowTitle(instance_.captionText());
    link_.setBlankAfterLine(true);
    // Read steps count from 0 and channels from 1, so step 0 asks for channel 1 and step 23 for
    // channel 24. onReply makes the same shift.
    readWith(kRoutingChannels, [this](int i) {
        return RoutingReadRequest(instance_.commandText(), instance_.busCodeText(), i + 1);
    });
    layOut();
}

void UtilityBusRoutingForm::layOut() {
    resize(widgets::twipsSize(kClientWidth, kClientHeight));

    rotated(this, QStringLiteral("INPUT A"), 18, 120, 840, 735, 3015);
    rotated(this, QStringLiteral("INPUT B"), 18, 120, 4200, 735, 3015);
    const int groupTops[4] = {840, 2400, 4200, 5760};
    const char* states[4] = {"ON", "OFF", "ON", "OFF"};
    for (int g = 0; g < 4; ++g) {
        rotated(this, QStringLiteral("CHANNEL"), 8.25, 1080, groupTops[g], 375, 1455);
        rotated(this, QString::fromLatin1(states[g]), 8.25, 1440, groupTops[g], 375, 1455);
    }

    widgets::boldLabel(this, QStringLiteral("CHANNEL"), 18, Qt::AlignHCenter, 1440, 120, 2295, 375);
    for (int k = 0; k < kRoutingPoints; ++k) {
        const RowCaption& c = kRowCaptions[k];
        rowCaptions_[k] =
            widgets::boldLabel(this, QString::fromLatin1(c.text), 9, Qt::AlignLeft, c.left, c.top, c.width, 225);
    }
    // The widths fit the text in Arial; a wider stand-in font is set smaller.
    fitToLabels(rowCaptions_);

    for (int n = 1; n <= kRoutingChannels; ++n) {
        const int left = kColumnLeft + kColumnPitch * (n - 1);
        widgets::boldLabel(this, QString::number(n), 18, Qt::AlignHCenter, left, 120, 495, 375);
        // The lowest box starts at 240 + 360 * 3 + 1680 * 3 = 6360 and ends at 6615, inside either
        // height.
        QFrame* column = columnBox(this, left, n <= 3 ? 6840 : 6855);
        for (int k = 0; k < kRoutingPoints; ++k) {
            // The channel and point are captured by value, since the handlers run long after these
            // loops have ended.
            auto* chk = new widgets::PressCheckBox([this, n, k] { return chkMouseDown(n, k); },
                                                    [this, n] { chkMouseUp(n); }, column);
            chk->setText(QStringLiteral("Check1"));
            chk->setObjectName(QStringLiteral("chkCH%1M1_%2").arg(n).arg(k));
            widgets::placeTwipsInFrame(column, chk, 120, boxTop(k), 255, 255);
            chkCHM1_[n - 1][k] = chk;
        }
    }

    widgets::boldLabel(this, QStringLiteral("ALL"), 14.25, Qt::AlignLeft, kAllLeft, 150, 615, 375);
    QFrame* allColumn = columnBox(this, kAllLeft, 6855);
    for (int k = 0; k < kRoutingPoints; ++k) {
        auto* cmd = new widgets::PressButton([this, k] { return cmdAllMouseDown(k); },
                                              [this] { cmdAllMouseUp(); }, allColumn);
        cmd->setObjectName(QStringLiteral("cmdCHALLM1_%1").arg(k));
        widgets::placeTwipsInFrame(allColumn, cmd, 120, boxTop(k) + 30, 200, 200);
        cmdCHALLM1_[k] = cmd;
    }

    (new widgets::ProportionalResize(this))->captureDesign();
    // A column takes edits once its word has come back valid, the ALL buttons
    // once every column has; until then they look disabled.
    std::vector<int> allChannels;
    // Channel n is the key that setRead later marks, so the numbering here must match the one in
    // onReply.
    for (int n = 1; n <= kRoutingChannels; ++n) {
        unlocks(n, {chkCHM1_[n - 1].begin(), chkCHM1_[n - 1].end()});
        allChannels.push_back(n);
    }
    unlocks(allChannels, {cmdCHALLM1_.begin(), cmdCHALLM1_.end()});
}

void UtilityBusRoutingForm::resizeEvent(QResizeEvent* event) {
    // This has to come first: the fit below measures the labels at their new size and can only
    // make the font smaller.
    ChildForm::resizeEvent(event);
    // The captions have just been scaled with the window; text does not scale
    // quite in step, so each is fitted to its label again.
    fitToLabels(rowCaptions_);
}

// ---- columns ------------------------------------------------------------------

QCheckBox* UtilityBusRoutingForm::box(int channel, RoutingPoint k) const {
    if (channel < 1 || channel > kRoutingChannels || k < 0 || k >= kRoutingPoints) return nullptr;
    return chkCHM1_[channel - 1][k];
}

QPushButton* UtilityBusRoutingForm::allButton(RoutingPoint k) const {
    if (k < 0 || k >= kRoutingPoints) return nullptr;
    return cmdCHALLM1_[k];
}

// An out-of-range channel gives the zero word, the same as a column with no ticks. With only
// points 0 and 3 ticked, the weights 0x0800 and 0x0100 make 0x0900.
RoutingWord UtilityBusRoutingForm::columnWord(int channel) const {
    if (channel < 1 || channel > kRoutingChannels) return RoutingWord();
    RoutingColumn column{};
    for (int k = 0; k < kRoutingPoints; ++k) column[k] = chkCHM1_[channel - 1][k]->isChecked();
    return RoutingWord::pack(column);
}

bool UtilityBusRoutingForm::columnRead(int channel) const { return isRead(channel); }

bool UtilityBusRoutingForm::allColumnsRead() const { return allRead(1, kRoutingChannels); }

// Does no range check of its own: the channel must be 1 to 24, and the boxes must exist.
void UtilityBusRoutingForm::setColumn(int channel, RoutingWord word) {
    for (int k = 0; k < kRoutingPoints; ++k) chkCHM1_[channel - 1][k]->setChecked(word.routed(k));
}

// A press clears the other tap of the pressed point; a column the console has
// not shown yet takes no edit.
bool UtilityBusRoutingForm::chkMouseDown(int channel, RoutingPoint k) {
    if (!takesEdits(box(channel, k))) return false;
    // The partner differs in bit 1 of the index: 0 pairs with 2, and 5 with 7. The pressed box's
    // own tick is left alone here, and nothing is sent until the release.
    chkCHM1_[channel - 1][tapPartner(k)]->setChecked(false);
    return true;
}

void UtilityBusRoutingForm::chkMouseUp(int channel) {
    // Checked again at the release, and also needed because SendAllChannelRows calls this without
    // a press on the column's own boxes. Without it an unread column's blank boxes could overwrite
    // the console's routing.
    if (!handles() || !columnRead(channel)) return;
    // The word is taken before the pause, so the frame carries the column as it stood on entry.
    const RoutingWord word = columnWord(channel);
    link_.pause();
    link_.send(RoutingWrite(instance_.commandText(), instance_.busCodeText(), channel, word));
}

// A refusal that waits, or a lost port, leaves the channels after it unsent
// and their pauses untaken.
void UtilityBusRoutingForm::SendAllChannelRows() {
    for (int n = 1; n <= kRoutingChannels; ++n) chkMouseUp(n);
}

bool UtilityBusRoutingForm::cmdAllMouseDown(RoutingPoint k) {
    if (!takesEdits(allButton(k))) return false;
    // The row's state is settled before a box changes. If even one of the 24 boxes is clear, the
    // press ticks them all; only a fully ticked row is cleared.
    bool rowSet = true;
    for (const auto& column : chkCHM1_) rowSet = rowSet && column[k]->isChecked();
    for (const auto& column : chkCHM1_) column[k]->setChecked(!rowSet);
    // The other tap's row is cleared in both cases, so ticking pre-fader left in all channels
    // removes post-fader left from them, and clearing it leaves both rows empty.
    for (const auto& column : chkCHM1_) column[tapPartner(k)]->setChecked(false);
    return true;
}

void UtilityBusRoutingForm::cmdAllMouseUp() {
    // One unread column holds back the whole row, so the console is not left with the change in
    // some channels only for that reason.
    if (!handles() || !allColumnsRead()) return;
    SendAllChannelRows();
}

// ---- read-back ----------------------------------------------------------------

void UtilityBusRoutingForm::onReply(const ReplyLine& line, int step) {
    const int channel = step + 1;
    const std::optional<RoutingWord> word = RoutingWord::fromHex(line.field(9, 4));
    // The next request goes out first: the console answers it while this
    // column is shown.
    readChain().advanceFrom(step);
    // A malformed word leaves the boxes as they were; they are not blanked.
    if (word) setColumn(channel, *word);
    // An invalid reply also marks a column unread that was read before, which stops its writes and
    // those of the ALL buttons until a valid word arrives.
    setRead(channel, word.has_value());
}

}  // namespace qk
