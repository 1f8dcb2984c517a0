#pragma once
// What the console sends back: the per-window buffer and the line read from it.

#include <QString>

namespace qk {

// Text gathered from the port until a carriage return. Bounded: a run of
// text that never ends keeps only its tail, so a "NAK" split across reads is
// still seen.
class ReplyBuffer {
public:
    static constexpr int kMaxLength = 512;
    static constexpr int kKeptTail = 64;

    void append(const QString& text);
    // The buffer after a complete line: empty, or one blank where the window
    // wants it so.
    void resetAfterLine(bool oneBlank);
    void clear() { text_.clear(); }
    // Drops all but the tail once the buffer has grown past its bound.
    void trim();

    const QString& text() const { return text_; }
    bool holdsNak() const { return text_.contains(QLatin1String("NAK")); }
    bool holdsCarriageReturn() const { return text_.contains(QLatin1Char('\r')); }

private:
    QString text_;
};

// A complete reply: the text up to and including its first carriage return;
// anything after that carriage return is not part of it. Fields stand at fixed
// places counted from the line's first "[" (p); with no "[" in the line, p
// stands before the first character.
class ReplyLine {
public:
    explicit ReplyLine(const QString& text);

    const QString& text() const { return text_; }
    int p() const { return p_; }
    // The `width` characters at p+k; a field past the end of the line is
    // empty.
    QString field(int k, int width) const;
    // A field read as base-16 digits; empty or invalid text reads as 0.
    int hexField(int k, int width) const;
    // True when the field is exactly `width` upper-case hexadecimal digits.
    bool isHexField(int k, int width) const;
    // The command code echoed at p+3.
    QString echo() const { return field(3, 2); }

private:
    QString text_;
    int p_;
};

}  // namespace qk
