#pragma once
// The design the level and trim windows share: a row of strips, each a framed
// text box over a vertical fader whose top is the loud end; a read walk over
// the window's registers when it opens; a received value put on its fader
// without being sent back; a fader step written at once between two pauses,
// and a dragged thumb written at most once per 50 ms tick.

#include "link/ConsoleForm.h"
#include "platform/GuardedTimer.h"
#include "widgets/WheelPassing.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <optional>
#include <vector>

class QFrame;
class QLabel;

namespace qk {

// A vertical scroll bar between two positions, `top` at its upper end and
// `bottom` at its lower end, in either order. `changed` is its Change event
// (a step by arrow, trough or key, a released thumb, or a position set by the
// window); `scrolled` is its Scroll event (the thumb being dragged). Setting
// the position never raises `scrolled`. The wheel leaves it alone and scrolls
// what is around it.
class Fader : public widgets::WheelPassing<QScrollBar> {
    Q_OBJECT
public:
    Fader(int top, int bottom, QWidget* parent);

    // Where the thumb stands, also while it is being dragged.
    int position() const;
    void setPosition(int position);
    int topPosition() const { return top_; }
    int bottomPosition() const { return bottom_; }
    // Where a part of the bar (arrow, thumb, trough) stands, in its own coordinates.
    QRect partRect(QStyle::SubControl part) const;

signals:
    void changed();
    void scrolled();

private:
    int toPosition(int barValue) const;
    int toBarValue(int position) const;

    int top_;
    int bottom_;
    bool settingPosition_ = false;
};

// The display of a strip's value. It takes typed text, which nothing reads;
// Tab and Shift+Tab move the focus on from it. While it holds the focus it is
// framed in the highlight colour, as a fader is: the caret alone blinks, and
// half the time shows nothing. Without the focus it is drawn as the style
// draws it.
class StripTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit StripTextBox(QWidget* parent);
    // Takes "number CR LF dB" and shows it on two lines.
    void setStripText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Draws the frame on `on`, the box or its viewport, while the box holds
    // the focus.
    void paintFocusFrame(QWidget* on);
};

class LevelStripForm : public ConsoleForm {
    Q_OBJECT
public:
    struct Design {
        int strips;        // strips in the window
        int walkLength;    // read requests in one walk
        int top;           // fader position at the top (loudest)
        int bottom;        // fader position at the bottom
        qreal textPoints;  // text box font size
        bool pauseAfterReply;  // a pause after every reply, before the next request
        bool textBeforeWrite;  // a step shows its text before the pause and write
    };

    int stripCount() const { return static_cast<int>(strips_.size()); }
    Fader* fader(int strip) const;
    StripTextBox* textBox(int strip) const;
    // The strip's text as the text box shows it (two lines).
    QString stripText(int strip) const;
    // True once the strip's register has come back valid; only then does its
    // fader take edits.
    bool stripRead(int strip) const;
    bool walkFinished() const { return readChain().finished(); }
    const platform::GuardedTimer& writeThrottleTimer() const { return writeThrottleTimer_; }
    bool throttleArmed() const { return throttleArmed_; }

protected:
    LevelStripForm(const Design& design, QWidget* parent);

    // ---- what each window supplies ----
    // The read request of step i of the walk.
    virtual QByteArray walkRequest(int step) const = 0;
    virtual int stripOfStep(int step) const = 0;
    // Where the reply puts the strip's fader and what the strip then shows;
    // nothing when the value is not valid.
    struct Shown {
        int position;
        QString text;
    };
    virtual std::optional<Shown> replyValue(const ReplyLine& line, int step) const = 0;
    // The write for a strip, from the faders as they stand.
    virtual QByteArray writeFor(int strip) const = 0;
    // The text for the strip's fader as it stands.
    virtual QString textFor(int strip) const = 0;
    // The other strip whose value a write of this strip carries (the strip
    // itself when a write carries only its own). A strip takes edits only once
    // both have been read.
    virtual int pairedStrip(int strip) const { return strip; }

    // ---- layout ----
    // Adds the next strip: its frame at (left, top), its fader `faderLeft`
    // inside the frame. Strips are numbered in the order they are added.
    void addStrip(int left, int top, int faderLeft);
    // A centred bold Arial caption.
    QLabel* addCaption(const QString& text, qreal points, int left, int top, int width, int height);
    // After the last control: the controls scale with the window from here.
    void finishLayout();
    // The 48 strips of the two-row windows, channels 1 to 24 left to right in
    // each row, each row with its "Channel" title and its caption at the left;
    // then finishLayout().
    void layOutTwoRows(const QString& topCaption, const QString& bottomCaption, int faderLeft);

private:
    struct LevelStrip {
        QFrame* frame = nullptr;
        StripTextBox* text = nullptr;
        Fader* fader = nullptr;
        bool quiet = false;  // the fader is being set from a reply: its Change sends nothing
    };
    // What the last Scroll left for the next tick.
    struct Pending {
        int strip = -1;
    };

    // The window opens with the focus on itself.
    void loaded() override;
    void stopTimers() override;
    void onReply(const ReplyLine& line, int step) override;
    void QuietBarUpdate(int strip, int position);
    void setText(int strip, const QString& text);
    void Change(int strip);
    void Scroll(int strip);
    void WriteThrottleTick();
    // The strip's fader takes edits (see ConsoleForm::takesEdits).
    bool takesEdit(int strip) const;

    Design design_;
    std::vector<LevelStrip> strips_;
    platform::GuardedTimer writeThrottleTimer_;
    Pending pendingWrite_;
    bool throttleArmed_ = false;
};

}  // namespace qk
