/*
 * Paints text turned a quarter turn, with a size hint turned to match.
 */
#include "widgets/RotatedLabel.h"

#include <QPainter>

namespace widgets {

RotatedLabel::RotatedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void RotatedLabel::setText(const QString& text) {
    text_ = text;
    // The hint depends on the text, so layouts must ask for it again.
    updateGeometry();
    update();
}

void RotatedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QSize RotatedLabel::sizeHint() const {
    const QSize s = fontMetrics().size(Qt::TextSingleLine, text_);
    // Text 80 wide and 16 high asks for 16 by 80.
    return QSize(s.height(), s.width());
}

void RotatedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Start at the bottom-left: text point (x, y) then lands at (y, height - x), not above the
    // widget.
    painter.translate(0, height());
    painter.rotate(-90);
    // After the turn, the label's height is the length along the text.
    painter.drawText(QRect(0, 0, height(), width()), int(alignment_), text_);
}

}  // namespace widgets
