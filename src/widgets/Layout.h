#pragma once
// Window geometry given in twips (1440 to the inch: 15 to a pixel at 96 dpi),
// quiet list selection, and the proportional resize of a window's controls.

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QComboBox;
class QFrame;
class QLabel;
class QWidget;

namespace widgets {

// Pixels for a length in twips on the primary screen.
int twips(int value);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);
// Places `w` at the given twips (left, top, width, height) within its parent.
void placeTwips(QWidget* w, int left, int top, int width, int height);
// The same inside a frame, counted from the inside of the frame's border.
void placeTwipsInFrame(QFrame* frame, QWidget* w, int left, int top, int width, int height);

// Arial at the given size; a font with Arial's metrics where Arial is missing.
QFont arialFont(qreal points, bool bold);
// A caption in bold Arial, vertically centred, placed at the given twips.
QLabel* boldLabel(QWidget* parent, const QString& text, qreal points, Qt::Alignment alignment, int left, int top,
                  int width, int height);

// Selects entry `index` of `list` without raising the handler that a user's
// choice raises; an index out of range leaves no entry selected.
void SelectComboQuietly(QComboBox* list, int index);

// Scales every child control of a window, and its font, with the window's
// client area. Attach after the controls are laid out at their design size.
// A check box or option button whose caption has no room beside its indicator
// at the design size, not even for its first character, shows no caption at
// any size; the caption stays its name for the accessibility tools.
class ProportionalResize : public QObject {
    Q_OBJECT
public:
    explicit ProportionalResize(QWidget* window);
    // Records the current geometry and font of every child as its design.
    void captureDesign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Design {
        QRect geometry;
        qreal pointSize;
        int pixelSize;
    };
    void apply();

    QWidget* window_;
    QSize designSize_;
    QHash<QWidget*, Design> designs_;
};

}  // namespace widgets
