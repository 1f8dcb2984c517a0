#pragma once
// Whether a check box or option button paints anything beside its indicator,
// read from the pixels it renders: its caption shows, or no mark at all does.

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <set>

inline bool showsCaption(QAbstractButton* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
    const QRect indicator =
        box->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage image = box->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    std::set<QRgb> colours;
    // Everything right of the indicator, a pixel clear of its edge.
    for (int y = 0; y < image.height(); ++y)
        for (int x = qRound((indicator.right() + 2) * scale); x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours.size() > 1;
}
