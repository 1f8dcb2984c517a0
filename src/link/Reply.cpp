#include "link/Reply.h"

#include "link/Numeric.h"

namespace qk {

void ReplyBuffer::append(const QString& text) { text_ += text; }

void ReplyBuffer::resetAfterLine(bool oneBlank) {
    text_ = oneBlank ? QStringLiteral(" ") : QString();
}

void ReplyBuffer::trim() {
    if (text_.size() > kMaxLength) text_ = text_.right(kKeptTail);
}

ReplyLine::ReplyLine(const QString& text) {
    // The line ends at the first carriage return; what follows it belongs to
    // no line, and a "[" there anchors nothing.
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    text_ = cr < 0 ? text : text.left(cr + 1);
    p_ = int(text_.indexOf(QLatin1Char('[')));
}

QString ReplyLine::field(int k, int width) const {
    const qsizetype start = qsizetype(p_) + k;
    if (width <= 0 || start < 0 || start >= text_.size()) return {};
    return text_.mid(start, width);
}

int ReplyLine::hexField(int k, int width) const { return HexValue(field(k, width)); }

bool ReplyLine::isHexField(int k, int width) const { return IsHexDigits(field(k, width), width); }

}  // namespace qk
