#pragma once
// The frame of a child window in the main window's workspace. Closing it (its
// close box, or the window unloading itself) runs the window's unload step
// once.

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

class QAction;

namespace qk {

class ChildForm;

class FormFrame : public QMdiSubWindow {
public:
    explicit FormFrame(std::function<void(ChildForm*)> onClosing);

    QAction* closeCommand() const { return closeCommand_; }

    // Whether `at` lies on the close box of the title bar: the style's hit
    // test, given the title bar as the frame lays it out.
    bool closeBoxAt(QPoint at) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // A window hidden counts for nothing in the area, as a closed one: the
    // area fits its scroll bars to the windows in sight. It does so by itself
    // when a window moves or is resized, and when the area is resized, but
    // not when a window is hidden or shown.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The key of the frame's deferred close in ModalGuard::defer: a close
    // asked again while one waits for the handler is not queued twice.
    static constexpr int kDeferredCloseKey = 0;

    // The area's own refit, run as for a viewport that kept its size.
    void refitArea();

    std::function<void(ChildForm*)> onClosing_;
    QPointer<QAction> closeCommand_;
};

}  // namespace qk
