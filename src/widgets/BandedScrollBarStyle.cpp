#include "widgets/BandedScrollBarStyle.h"

#include "widgets/FocusFrame.h"
#include "widgets/SharedProxyStyle.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace widgets {
namespace {

// Pixel rows in a band, at most: fewer than the raster engine hands to its
// worker threads (96).
constexpr int kBandRows = 88;
// The pattern brushes repeat every eight pixels: a band starts a whole number
// of them below the bar's top, so that a pattern meets itself across a band's
// edge.
constexpr int kTile = 8;
// How far a part of the bar may draw beyond its own rectangle.
constexpr int kPartMargin = 8;
// Bands and looks kept, at most; all are dropped when there would be more.
constexpr std::size_t kKept = 128;

// A bar that holds the focus shows it, which the application's style does
// not do for a scroll bar: a frame in the highlight colour around the whole
// bar, drawn where it meets `within`. A band draws its piece of it as it
// draws its piece of the trough, so that no fill spans more rows than the
// band; a bar without the focus is left as the style drew it.
void drawFocusFrame(const QStyleOptionSlider& bar, QPainter& painter, const QRect& within) {
    if (bar.state & QStyle::State_HasFocus)
        paintFocusFrame(painter, bar.rect, bar.palette.color(QPalette::Highlight), within);
}

class BandedScrollBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    // What a bar's look depends on, besides where its slider stands.
    struct Look {
        int width, height;
        qreal ratio;
        int state, active, direction, hints;
        qint64 palette;
        bool atMinimum, atMaximum;
        auto tied() const {
            return std::tie(width, height, ratio, state, active, direction, hints, palette, atMinimum, atMaximum);
        }
        bool operator<(const Look& other) const { return tied() < other.tied(); }
    };
    // A band that the slider does not reach: its place in the bar, and the
    // parts drawn in it.
    struct Band {
        Look look;
        int top, height, parts;
        auto tied() const { return std::tie(look, top, height, parts); }
        bool operator<(const Band& other) const { return tied() < other.tied(); }
    };

    // Whether the base style draws anything for the pages of the trough, on
    // either side of the slider. When it does not (as Fusion), they are left
    // out of every band, and the slider alone makes a band change.
    bool drawsPages(const QStyleOptionSlider& bar, const Look& look, const QWidget* widget) const;
    // Draws `band` of the bar into band_, from its top left corner.
    void drawBand(const QStyleOptionSlider& bar, const QRect& band, const QPainter& like, qreal ratio,
                  const QWidget* widget) const;

    mutable QImage band_;
    mutable std::map<Band, QImage> kept_;
    mutable std::map<Look, bool> drawsPages_;
};

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
    const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    const QRect whole = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QTransform& at = painter->transform();
    // Drawn in one piece where a band's pixels would not land one to one on
    // the device's (drawn in bands, a line scaled by three or by a fraction
    // can come out a shade apart where a band's edge cuts it), where the
    // painter would blend a band otherwise than as drawn, and where one band
    // holds the whole bar.
    if (!bar || (ratio != 1.0 && ratio != 2.0) || at.type() > QTransform::TxTranslate ||
        at.dx() != std::floor(at.dx()) || at.dy() != std::floor(at.dy()) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || whole.height() * ratio <= kBandRows) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (bar) drawFocusFrame(*bar, *painter, whole);
        return;
    }

    const Look look{whole.width(),
                    whole.height(),
                    ratio,
                    int(bar->state),
                    int(bar->activeSubControls),
                    int(bar->direction),
                    int(painter->renderHints()),
                    bar->palette.cacheKey(),
                    bar->sliderValue == bar->minimum,
                    bar->sliderValue == bar->maximum};
    // The parts of the bar besides the trough, as far as each may draw.
    std::vector<std::pair<SubControl, QRect>> parts;
    for (SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarFirst, SC_ScrollBarLast,
                            SC_ScrollBarSlider})
        parts.emplace_back(part, subControlRect(control, bar, part, widget)
                                     .adjusted(-kPartMargin, -kPartMargin, kPartMargin, kPartMargin));
    const std::size_t wholeParts = parts.size();
    const bool pages = drawsPages(*bar, look, widget);
    if (pages)
        for (SubControl part : {SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            parts.emplace_back(part, subControlRect(control, bar, part, widget));

    // Bands start a whole number of pattern tiles below the bar's top, and
    // where they can, end where no part but the trough goes on across the
    // edge: such a part is drawn whole in one band.
    const int ratioRows = int(ratio);
    const int step = kTile / ratioRows;
    const int longest = std::max(step, kBandRows / ratioRows / step * step);
    const auto goesAcross = [&](int edge) {
        for (std::size_t i = 0; i < wholeParts; ++i) {
            const QRect& rect = parts[i].second;
            if (rect.isValid() && rect.top() < edge && rect.bottom() >= edge) return true;
        }
        return false;
    };
    QStyleOptionSlider bandBar(*bar);
    for (int top = whole.top(); top <= whole.bottom();) {
        int end = std::min(top + longest, whole.bottom() + 1);
        if (end <= whole.bottom()) {
            int edge = end;
            while (edge > top && goesAcross(edge)) edge -= step;
            if (edge > top) end = edge;
        }
        const QRect band(whole.left(), top, whole.width(), end - top);
        top = end;
        SubControls reaching = SC_ScrollBarGroove;
        for (const auto& [part, rect] : parts)
            if (rect.intersects(band)) reaching |= part;
        bandBar.subControls = bar->subControls & reaching;
        const QRect pixels(0, 0, int(band.width() * ratio), int(band.height() * ratio));
        if (bandBar.subControls & (SC_ScrollBarSlider | SC_ScrollBarSubPage | SC_ScrollBarAddPage)) {
            drawBand(bandBar, band, *painter, ratio, widget);
            painter->drawImage(band, band_, pixels);
            continue;
        }
        // A band the slider does not reach looks the same wherever it stands.
        const Band key{look, band.top() - whole.top(), band.height(), int(bandBar.subControls)};
        auto kept = kept_.find(key);
        if (kept == kept_.end()) {
            drawBand(bandBar, band, *painter, ratio, widget);
            if (kept_.size() >= kKept) kept_.clear();
            kept = kept_.emplace(key, band_.copy(pixels)).first;
        }
        painter->drawImage(band, kept->second, pixels);
    }
}

bool BandedScrollBarStyle::drawsPages(const QStyleOptionSlider& bar, const Look& look,
                                      const QWidget* widget) const {
    const auto found = drawsPages_.find(look);
    if (found != drawsPages_.end()) return found->second;
    QStyleOptionSlider pagesOnly(bar);
    pagesOnly.subControls = SC_ScrollBarSubPage | SC_ScrollBarAddPage;
    QImage image(int(bar.rect.width() * look.ratio), int(bar.rect.height() * look.ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(-bar.rect.topLeft());
        QProxyStyle::drawComplexControl(CC_ScrollBar, &pagesOnly, &painter, widget);
    }
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        drawn = std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; });
    }
    if (drawsPages_.size() >= kKept) drawsPages_.clear();
    drawsPages_.emplace(look, drawn);
    return drawn;
}

void BandedScrollBarStyle::drawBand(const QStyleOptionSlider& bar, const QRect& band, const QPainter& like,
                                    qreal ratio, const QWidget* widget) const {
    const int width = int(bar.rect.width() * ratio);
    const int rows = int(band.height() * ratio);
    if (band_.width() != width || band_.height() < rows || band_.devicePixelRatio() != ratio) {
        band_ = QImage(width, std::max(rows, kBandRows), QImage::Format_ARGB32_Premultiplied);
        band_.setDevicePixelRatio(ratio);
    }
    band_.fill(Qt::transparent);
    // The painter as the bar's own stands: a style may draw with whatever it
    // leaves set.
    QPainter painter(&band_);
    painter.setRenderHints(like.renderHints());
    painter.setFont(like.font());
    painter.setPen(like.pen());
    painter.setBrush(like.brush());
    painter.setBrushOrigin(like.brushOrigin());
    painter.setBackground(like.background());
    painter.setBackgroundMode(like.backgroundMode());
    painter.setLayoutDirection(like.layoutDirection());
    painter.translate(-band.topLeft());
    QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &painter, widget);
    drawFocusFrame(bar, painter, band);
}

}  // namespace

QStyle* bandedScrollBarStyle() { return sharedProxyStyle<BandedScrollBarStyle>(); }

}  // namespace widgets
