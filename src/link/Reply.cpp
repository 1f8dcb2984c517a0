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

ReplyLine::ReplyLine(const QString& text) : text_(text), p_(text.indexOf(QLatin1Char('['))) {
    // Text after the carriage return belongs to no line of this one's.
    const qsizetype cr = text_.indexOf(QLatin1Char('\r'), qMax(p_, 0));
    end_ = cr < 0 ? text_.size() : cr + 1;
}

QString ReplyLine::field(int k, int width) const {
    const qsizetype start = qsizetype(p_) + k;
    if (width <= 0 || start < 0 || start >= end_) return {};
    return text_.mid(start, qMin(qsizetype(width), end_ - start));
}

int ReplyLine::hexField(int k, int width) const { return HexValue(field(k, width)); }

bool ReplyLine::isHexField(int k, int width) const { return IsHexDigits(field(k, width), width); }

}  // namespace qk
