#include "link/AboutForm.h"

#include "platform/Layout.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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

AboutForm::AboutForm(QWidget* parent) : ChildForm(parent) {
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("About Quorvanta-K Contol Software"));
    setWindowIcon(programIcon());
    setFixedSize(platform::twipsSize(6615, 2430));

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(false);

    auto* picture2 = new QFrame(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    platform::placeTwips(picture2, 0, 240, 2175, 1935);

    picture_ = new QLabel(picture2);
    picture_->setObjectName(QStringLiteral("Picture3"));
    platform::placeTwips(picture_, 360, 240, 1440, 1440);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setPixmap(aboutPicture());

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    platform::placeTwips(frame1, 2400, 240, 4095, 1335);

    auto label = [&](const char* name, const QString& text, int top, int width) {
        auto* l = new QLabel(text, frame1);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(labelFont);
        platform::placeTwips(l, 120, top, width, 240);
        // Where the font in use is wider than the design's Arial, the label
        // grows within the frame rather than cutting its text.
        const int room = frame1->width() - l->x() - platform::twips(60);
        if (l->sizeHint().width() > l->width()) l->resize(qMin(l->sizeHint().width(), room), l->height());
        return l;
    };
    version_ = label("Label1_3", QStringLiteral("Quorvanta-K Control Software Version 1.10"), 240, 3660);
    label("Label1_4", QStringLiteral("Copyright \u00A9 the Quorvanta-K authors."), 600, 3855);
    label("Label1_5", QStringLiteral("All rights reserved."), 960, 2745);
}

void AboutForm::load() {
    moveToTopLeft();
    setOwnMenuItemEnabled(false);
}

void AboutForm::unload() { setOwnMenuItemEnabled(true); }

}  // namespace qk
