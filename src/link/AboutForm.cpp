#include "link/AboutForm.h"

#include "widgets/Layout.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace qk {

AboutForm::AboutForm(QWidget* parent) : ChildForm(parent) {
    setUpForm(QStringLiteral("Form33"), QStringLiteral("About Quorvanta-K Contol Software"), 6615, 2430);

    const QFont labelFont = widgets::arialFont(9.75, false);

    auto* picture2 = new QFrame(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    widgets::placeTwips(picture2, 0, 240, 2175, 1935);

    picture_ = new QLabel(picture2);
    picture_->setObjectName(QStringLiteral("Picture3"));
    widgets::placeTwips(picture_, 360, 240, 1440, 1440);
    picture_->setAlignment(Qt::AlignCenter);
    drawPicture();

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    widgets::placeTwips(frame1, 2400, 240, 4095, 1335);

    auto label = [&](const char* name, const QString& text, int top, int width) {
        auto* l = new QLabel(text, frame1);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(labelFont);
        widgets::placeTwips(l, 120, top, width, 240);
        // Where the font in use is wider than the design's Arial, the label
        // grows within the frame rather than cutting its text.
        const int room = frame1->width() - l->x() - widgets::twips(60);
        if (l->sizeHint().width() > l->width()) l->resize(qMin(l->sizeHint().width(), room), l->height());
        return l;
    };
    version_ = label("Label1_3", QStringLiteral("Quorvanta-K Control Software Version 1.10"), 240, 3660);
    label("Label1_4", QStringLiteral("Copyright \u00A9 the Quorvanta-K authors."), 600, 3855);
    label("Label1_5", QStringLiteral("All rights reserved."), 960, 2745);
}

bool AboutForm::event(QEvent* event) {
    // Shown in the main window, or moved with it to another screen: the ratio
    // there may differ from the one the picture was drawn at.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) drawPicture();
    return ChildForm::event(event);
}

void AboutForm::drawPicture() {
    const qreal ratio = picture_->devicePixelRatioF();
    if (picture_->pixmap().isNull() || picture_->pixmap().devicePixelRatio() != ratio)
        picture_->setPixmap(aboutPicture(ratio));
}

void AboutForm::load() {
    moveToTopLeft();
    setOwnMenuItemEnabled(false);
}

void AboutForm::unload() { setOwnMenuItemEnabled(true); }

}  // namespace qk
