#pragma once
// A check box driven by the mouse only: each press and each release of any
// button runs the window's handler, and the window alone sets the box; it
// never toggles itself, takes no focus and no key.
//
// Temporary: to be replaced by the shared mouse-only control once that lives
// in the platform layer.

#include <QCheckBox>
#include <functional>

namespace qk {

class SwitchBox : public QCheckBox {
public:
    SwitchBox(const QString& text, std::function<void()> onPress, std::function<void()> onRelease,
              QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::function<void()> onPress_;
    std::function<void()> onRelease_;
    // Presses whose release is still to come: a release runs its handler only
    // after a press on this box did.
    int pressesHeld_ = 0;
};

}  // namespace qk
