#include "levels/LevelStrip.h"

#include "link/ConsoleFrame.h"
#include "widgets/BandedScrollBarStyle.h"
#include "widgets/FocusFrame.h"
#include "widgets/Layout.h"
#include "platform/Services.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionSlider>

#include <cstdlib>

namespace qk {

namespace {

constexpr int kThrottleMs = 50;

// Strip geometry inside its frame, in twips.
constexpr int kFrameWidth = 615;
constexpr int kFrameHeight = 4935;
constexpr int kTextSize = 615;
constexpr int kFaderTop = 840;
constexpr int kFaderWidth = 375;
constexpr int kFaderHeight = 3975;

// The two-row windows.
constexpr int kTwoRowWidth = 17610;
constexpr int kTwoRowHeight = 13125;
constexpr int kTwoRowChannels = kChannels;
constexpr int kStripLeft = 120;
constexpr int kStripPitch = 720;

}  // namespace

// ---- fader ----------------------------------------------------------------------

Fader::Fader(int top, int bottom, QWidget* parent)
    : WheelPassing(Qt::Vertical, parent), top_(top), bottom_(bottom) {
    // The bar itself counts 0 at its upper end.
    setRange(0, std::abs(bottom - top));
    setSingleStep(1);
    setPageStep(1);
    // The value follows the thumb only when it is released: a drag raises
    // `scrolled`, the release `changed`.
    setTracking(false);
    // Arrow and page keys step it once it has the focus.
    setFocusPolicy(Qt::StrongFocus);
    // It paints all of itself, so that what lies under it is not painted
    // again each time it moves; and it is painted in bands, which is many
    // times quicker for a bar this tall, framed while it holds the focus.
    setAutoFillBackground(true);
    if (QStyle* banded = widgets::bandedScrollBarStyle()) setStyle(banded);
    setValue(toBarValue(bottom));
    connect(this, &QAbstractSlider::valueChanged, this, [this] { emit changed(); });
    connect(this, &QAbstractSlider::sliderMoved, this, [this] {
        if (!settingPosition_) emit scrolled();
    });
}

int Fader::toPosition(int barValue) const { return bottom_ >= top_ ? top_ + barValue : top_ - barValue; }

int Fader::toBarValue(int position) const { return bottom_ >= top_ ? position - top_ : top_ - position; }

int Fader::position() const { return toPosition(sliderPosition()); }

void Fader::setPosition(int position) {
    settingPosition_ = true;
    setValue(toBarValue(position));
    settingPosition_ = false;
}

QRect Fader::partRect(QStyle::SubControl part) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

// ---- text box -------------------------------------------------------------------

StripTextBox::StripTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    // Tab and Shift+Tab move on to the next control; neither types into the box.
    setTabChangesFocus(true);
}

void StripTextBox::setStripText(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(lines);
}

// The box paints its border in its own paint event and its text and caret in
// its viewport's, which lies inside the border: each draws its piece of the
// frame over what it has painted. The frame goes round the part of the box in
// sight, which reaches over its strip's frame on the right.
bool StripTextBox::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint) paintFocusFrame(this);
    return handled;
}

void StripTextBox::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    paintFocusFrame(viewport());
}

// Gaining or losing the focus repaints the box's border, and of its viewport
// no more than the caret: the frame's piece there is asked for here.
void StripTextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void StripTextBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void StripTextBox::paintFocusFrame(QWidget* on) {
    if (!hasFocus()) return;
    QRect r = rect();
    if (const QWidget* parent = parentWidget()) r &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
    r.translate(-on->mapTo(this, QPoint(0, 0)));
    QPainter painter(on);
    widgets::paintFocusFrame(painter, r, palette().color(QPalette::Highlight));
}

// ---- the window -------------------------------------------------------------------

LevelStripForm::LevelStripForm(const Design& design, QWidget* parent)
    : ConsoleForm(parent), design_(design) {
    readWith(design.walkLength, [this](int step) { return walkRequest(step); });
    connect(&writeThrottleTimer_, &platform::GuardedTimer::timeout, this, [this] { WriteThrottleTick(); });
    strips_.reserve(static_cast<std::size_t>(design.strips));
}

void LevelStripForm::addStrip(int left, int top, int faderLeft) {
    const int k = stripCount();
    LevelStrip strip;
    strip.frame = new QFrame(this);
    strip.frame->setObjectName(QStringLiteral("Picture1_%1").arg(k));
    strip.frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    strip.frame->setLineWidth(2);
    widgets::placeTwips(strip.frame, left, top, kFrameWidth, kFrameHeight);

    strip.text = new StripTextBox(strip.frame);
    strip.text->setFont(widgets::arialFont(design_.textPoints, true));
    widgets::placeTwipsInFrame(strip.frame, strip.text, 0, 0, kTextSize, kTextSize);

    strip.fader = new Fader(design_.top, design_.bottom, strip.frame);
    // A fader takes no edit until its register, and its pair's, have been read.
    unlocks({k, pairedStrip(k)}, {strip.fader});
    widgets::placeTwipsInFrame(strip.frame, strip.fader, faderLeft, kFaderTop, kFaderWidth, kFaderHeight);
    connect(strip.fader, &Fader::changed, this, [this, k] { Change(k); });
    connect(strip.fader, &Fader::scrolled, this, [this, k] { Scroll(k); });
    strips_.push_back(strip);
}

QLabel* LevelStripForm::addCaption(const QString& text, qreal points, int left, int top, int width, int height) {
    return widgets::boldLabel(this, text, points, Qt::AlignHCenter, left, top, width, height);
}

void LevelStripForm::finishLayout() { (new widgets::ProportionalResize(this))->captureDesign(); }

void LevelStripForm::layOutTwoRows(const QString& topCaption, const QString& bottomCaption, int faderLeft) {
    resize(widgets::twipsSize(kTwoRowWidth, kTwoRowHeight));
    const struct {
        int frameTop, numberTop;
        int titleLeft, titleTop;
        const QString& caption;
        int captionTop;
    } rows[2] = {
        {1320, 840, 7680, 120, topCaption, 360},
        {7920, 7440, 7560, 6720, bottomCaption, 6960},
    };
    for (const auto& row : rows) {
        addCaption(QStringLiteral("Channel"), 24, row.titleLeft, row.titleTop, 2055, 615);
        addCaption(row.caption, 14.25, 120, row.captionTop, 1455, 375);
        for (int k = 0; k < kTwoRowChannels; ++k) {
            const int left = kStripLeft + kStripPitch * k;
            addCaption(QString::number(k + 1), 18, left, row.numberTop, 615, 495);
            addStrip(left, row.frameTop, faderLeft);
        }
    }
    finishLayout();
}

// ---- load and unload ----------------------------------------------------------------

void LevelStripForm::loaded() {
    // The window opens with the focus on itself, where no caret shows: a text
    // box would take it otherwise, and its blinking caret would wake the
    // program all the while the window stands idle. Tab and a click still
    // reach every text box and fader.
    setFocus();
}

// ---- strips -----------------------------------------------------------------------

Fader* LevelStripForm::fader(int strip) const {
    return strip >= 0 && strip < stripCount() ? strips_[std::size_t(strip)].fader : nullptr;
}

StripTextBox* LevelStripForm::textBox(int strip) const {
    return strip >= 0 && strip < stripCount() ? strips_[std::size_t(strip)].text : nullptr;
}

QString LevelStripForm::stripText(int strip) const {
    const StripTextBox* box = textBox(strip);
    return box ? box->toPlainText() : QString();
}

bool LevelStripForm::stripRead(int strip) const { return strip >= 0 && strip < stripCount() && isRead(strip); }

void LevelStripForm::setText(int strip, const QString& text) { strips_[std::size_t(strip)].text->setStripText(text); }

bool LevelStripForm::takesEdit(int strip) const { return takesEdits(fader(strip)); }

// ---- replies ------------------------------------------------------------------------

void LevelStripForm::onReply(const ReplyLine& line, int step) {
    const int k = stripOfStep(step);
    if (k < 0 || k >= stripCount()) return;
    // A value that is not one changes no fader and asks for nothing: the walk
    // stops there.
    const std::optional<Shown> shown = replyValue(line, step);
    if (!shown) {
        // The screen no longer shows what the console holds.
        setRead(k, false);
        return;
    }
    // Everything the reply changes on screen is set before the moved fader's
    // pause, so that the one paint before that pause shows it all; the pause
    // counts from the reply (see ConsoleLink::receive), so this work runs
    // within it.
    setRead(k, true);
    setText(k, shown->text);
    if (strips_[std::size_t(k)].fader->position() != shown->position) QuietBarUpdate(k, shown->position);
    if (design_.pauseAfterReply) link_.pause();
    readChain().advanceFrom(step);
}

// Puts a received position on a fader without writing it back: the Change it
// raises finds the strip quiet.
void LevelStripForm::QuietBarUpdate(int strip, int position) {
    LevelStrip& s = strips_[std::size_t(strip)];
    s.quiet = true;
    s.fader->setPosition(position);
    s.quiet = false;
}

// ---- fader events -------------------------------------------------------------------

void LevelStripForm::Change(int strip) {
    if (!handles() || strip < 0 || strip >= stripCount()) return;
    LevelStrip& s = strips_[std::size_t(strip)];
    const bool fromReply = s.quiet;
    if (!fromReply && takesEdit(strip)) {
        const QString text = textFor(strip);
        if (design_.textBeforeWrite) setText(strip, text);
        link_.pause();
        link_.send(writeFor(strip));
        if (!design_.textBeforeWrite) setText(strip, text);
    }
    s.quiet = false;
    // A fader a reply moved takes its pause as well: the read's next request
    // leaves a pause after the reply.
    link_.pause();
}

void LevelStripForm::Scroll(int strip) {
    if (!handles() || strip < 0 || strip >= stripCount()) return;
    pendingWrite_.strip = strip;
    if (takesEdit(strip)) {
        if (!throttleArmed_) {
            writeThrottleTimer_.start(kThrottleMs);
            throttleArmed_ = true;
        }
        setText(strip, textFor(strip));
    }
}

// Writes the dragged fader as it stands now, so that the last frame sent
// matches the screen.
void LevelStripForm::WriteThrottleTick() {
    writeThrottleTimer_.stop();
    if (takesEdit(pendingWrite_.strip)) link_.send(writeFor(pendingWrite_.strip));
    throttleArmed_ = false;
}

void LevelStripForm::stopTimers() {
    writeThrottleTimer_.stop();
    throttleArmed_ = false;
}

}  // namespace qk
