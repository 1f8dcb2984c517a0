#include "widgets/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace widgets {

namespace {
qreal screenDpi() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal dpi = screen->logicalDotsPerInch();
        if (dpi > 0) return dpi;
    }
    return 96.0;
}
}  // namespace

int twips(int value) { return qRound(value * screenDpi() / 1440.0); }

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QSize twipsSize(int width, int height) { return QSize(twips(width), twips(height)); }

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsRect(left, top, width, height));
}

void placeTwipsInFrame(QFrame* frame, QWidget* w, int left, int top, int width, int height) {
    placeTwips(w, left, top, width, height);
    w->move(w->pos() + QPoint(frame->frameWidth(), frame->frameWidth()));
}

QLabel* boldLabel(QWidget* parent, const QString& text, qreal points, Qt::Alignment alignment, int left, int top,
                  int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setFont(arialFont(points, true));
    l->setAlignment(alignment | Qt::AlignVCenter);
    placeTwips(l, left, top, width, height);
    return l;
}

QFont arialFont(qreal points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void SelectComboQuietly(QComboBox* list, int index) {
    if (!list) return;
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

namespace {
// A check box or option button whose caption has no room beside its indicator,
// not even for the caption's first character, shows no caption: grown with the
// window it would show a stray piece of it. The accessibility tools still read
// the caption as its name.
void dropCaptionWithoutRoom(QWidget* w) {
    auto* box = qobject_cast<QCheckBox*>(w);
    auto* option = qobject_cast<QRadioButton*>(w);
    QAbstractButton* const button = box ? static_cast<QAbstractButton*>(box) : option;
    if (!button || button->text().isEmpty()) return;
    QStyleOptionButton style;
    style.initFrom(button);
    style.text = button->text();
    const QStyle::SubElement contents = box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &style, button).intersected(button->rect());
    if (room.width() >= button->fontMetrics().horizontalAdvance(button->text().left(1))) return;
    if (button->accessibleName().isEmpty()) button->setAccessibleName(button->text());
    button->setText(QString());
}
}  // namespace

ProportionalResize::ProportionalResize(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void ProportionalResize::captureDesign() {
    designSize_ = window_->size();
    designs_.clear();
    // The window's controls, and those inside its frames. What makes up a
    // control inside (the area of a text box, the field of a list) is laid
    // out by the control itself as it is resized.
    std::function<void(QWidget*)> capture = [&](QWidget* parent) {
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            dropCaptionWithoutRoom(child);
            const QFont f = child->font();
            designs_.insert(child, Design{child->geometry(), f.pointSizeF(), f.pixelSize()});
            const QMetaObject* kind = child->metaObject();
            if (kind == &QFrame::staticMetaObject) capture(child);
        }
    };
    capture(window_);
}

bool ProportionalResize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && !designSize_.isEmpty()) apply();
    return QObject::eventFilter(watched, event);
}

void ProportionalResize::apply() {
    const qreal sx = qreal(window_->width()) / designSize_.width();
    const qreal sy = qreal(window_->height()) / designSize_.height();
    const qreal sf = qMin(sx, sy);
    // Parents before their children: a nested control scales with the size its
    // parent has just been given.
    QList<QWidget*> order = designs_.keys();
    auto depth = [this](const QWidget* w) {
        int n = 0;
        for (; w && w != window_; w = w->parentWidget()) ++n;
        return n;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const QWidget* a, const QWidget* b) { return depth(a) < depth(b); });
    for (QWidget* child : order) {
        const Design& d = designs_[child];
        // Only the window's own controls move; nested ones follow their parent.
        if (child->parentWidget() == window_) {
            const int left = qRound(d.geometry.left() * sx);
            const int top = qRound(d.geometry.top() * sy);
            const int right = qRound((d.geometry.left() + d.geometry.width()) * sx);
            const int bottom = qRound((d.geometry.top() + d.geometry.height()) * sy);
            child->setGeometry(left, top, qMax(1, right - left), qMax(1, bottom - top));
        } else {
            QWidget* const parent = child->parentWidget();
            const QRect p0 = designs_.value(parent).geometry;
            const qreal px = p0.width() > 0 ? qreal(parent->width()) / p0.width() : sx;
            const qreal py = p0.height() > 0 ? qreal(parent->height()) / p0.height() : sy;
            child->setGeometry(qRound(d.geometry.left() * px), qRound(d.geometry.top() * py),
                               qMax(1, qRound(d.geometry.width() * px)),
                               qMax(1, qRound(d.geometry.height() * py)));
        }
        QFont f = child->font();
        if (d.pointSize > 0)
            f.setPointSizeF(qMax<qreal>(1.0, d.pointSize * sf));
        else if (d.pixelSize > 0)
            f.setPixelSize(qMax(1, qRound(d.pixelSize * sf)));
        child->setFont(f);
    }
}

}  // namespace widgets
