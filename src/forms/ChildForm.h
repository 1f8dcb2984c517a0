#pragma once
// A child window of the main window, with its load and unload steps and the
// menu item that opens it.

#include <QPointer>
#include <QWidget>

class QAction;

namespace qk {

class ChildForm : public QWidget {
    Q_OBJECT
public:
    explicit ChildForm(QWidget* parent = nullptr);

    // The load step, run once after the window is created and placed in the
    // main window, before it is shown.
    virtual void load() {}
    // The unload step, run once before the window is destroyed.
    virtual void unload() {}

    void setOwnMenuItem(QAction* item) { ownMenuItem_ = item; }
    QAction* ownMenuItem() const { return ownMenuItem_; }
    void setOwnMenuItemEnabled(bool enabled);

    // The frame the window stands in inside the main window (itself when it
    // stands alone).
    QWidget* frame();
    const QWidget* frame() const;
    // Hides the window's frame. A window that held the keyboard focus gives it
    // up to what is in sight, as a closed one does: to the workspace's window
    // in sight that was active last, else to the main window.
    void hideForm();
    void showForm();
    bool formVisible() const;
    // True once the window has hidden itself (its port would not open, the
    // console refused it, a console was selected), until it is shown again.
    bool hidItself() const { return hidItself_; }
    // To the top left corner of the main window's client area.
    void moveToTopLeft();
    // Shows the window for the user to start over with it: the main window
    // calls this when it brings the console selection back (at start-up, by
    // "Select Console" and after a new COM port). Shows it as it stands unless
    // the window has more to reset.
    virtual void showToStartOver() { showForm(); }

    // Windows are laid out by hand at their design size; that is the size
    // their frame in the main window is given.
    QSize sizeHint() const override;

protected:
    // Names the window, sets its caption and the program's icon, and fixes its
    // client area at the given size in twips.
    void setUpForm(const QString& formName, const QString& caption, int widthTwips, int heightTwips);

private:
    void focusWhatIsInSight();

    QPointer<QAction> ownMenuItem_;
    bool hidItself_ = false;
};

}  // namespace qk
