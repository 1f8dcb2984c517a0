#include "forms/Pictures.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace qk {

namespace {

// A rounded dark-blue tile of `size` device pixels with `faders` fader slots,
// each with a light knob at its own height: the same motif at any size.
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

// The faders as an icon: each pixmap asked for is drawn at its own size in
// device pixels, once, and kept. A disabled or selected one is the normal
// one as the style shows it in that mode, as for any other icon.
class FaderIconEngine : public QIconEngine {
public:
    explicit FaderIconEngine(int faders) : faders_(faders) {}

    QIconEngine* clone() const override { return new FaderIconEngine(*this); }

    // Square, the largest that fits.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        if (side <= 0) return {};
        const QPair<int, int> key(side, mode);
        const auto it = drawn_.constFind(key);
        if (it != drawn_.cend()) return *it;
        QPixmap picture = mode == QIcon::Normal ? drawFaders(side, faders_) : pixmap(size, QIcon::Normal, QIcon::Off);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        drawn_.insert(key, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    int faders_;
    QHash<QPair<int, int>, QPixmap> drawn_;
};

}  // namespace

QIcon programIcon() {
    static const QIcon icon(new FaderIconEngine(3));
    return icon;
}

QPixmap aboutPicture(qreal ratio) {
    QPixmap picture = drawFaders(qRound(96 * ratio), 5);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace qk
