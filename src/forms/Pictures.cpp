#include "forms/Pictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace qk {

namespace {

// A rounded dark-blue tile with `faders` fader slots, each with a light knob
// at its own height: the same motif at any size.
QPixmap drawFaders(int size, int faders) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF tile(0.5, 0.5, s - 1.0, s - 1.0);
    QLinearGradient bg(tile.topLeft(), tile.bottomLeft());
    bg.setColorAt(0.0, QColor(0x2B, 0x4C, 0x7E));
    bg.setColorAt(1.0, QColor(0x16, 0x27, 0x44));
    p.setPen(QPen(QColor(0x0E, 0x18, 0x2B), s / 32.0));
    p.setBrush(bg);
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);

    static const qreal knobAt[] = {0.62, 0.34, 0.50, 0.28, 0.70, 0.44};
    const qreal top = s * 0.18, bottom = s * 0.82;
    const qreal step = s / (faders + 1);
    for (int i = 0; i < faders; ++i) {
        const qreal x = step * (i + 1);
        p.setPen(QPen(QColor(0x0B, 0x12, 0x20), qMax(1.5, s / 16.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        const qreal y = top + (bottom - top) * knobAt[i % 6];
        const QRectF knob(x - step * 0.36, y - s * 0.055, step * 0.72, s * 0.11);
        p.setPen(QPen(QColor(0x9A, 0xA8, 0xBC), qMax(1.0, s / 64.0)));
        p.setBrush(i == 1 ? QColor(0xF2, 0xA9, 0x3B) : QColor(0xEE, 0xF2, 0xF7));
        p.drawRoundedRect(knob, s * 0.02, s * 0.02);
    }
    return pixmap;
}

}  // namespace

QPixmap programIconPixmap() { return drawFaders(32, 3); }

QIcon programIcon() { return QIcon(programIconPixmap()); }

QPixmap aboutPicture() { return drawFaders(96, 5); }

}  // namespace qk
