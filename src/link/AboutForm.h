#pragma once
// AboutForm (Form33): the About window.

#include "forms/ChildForm.h"
#include "forms/Pictures.h"

class QLabel;

namespace qk {

// The menu item that opens the About window (its own item).
inline constexpr const char* kAboutMenuItem = "mnuAbout";

class AboutForm : public ChildForm {
    Q_OBJECT
public:
    explicit AboutForm(QWidget* parent = nullptr);

    // Moves to the top left corner of the main window's client area, then
    // disables mnuAbout.
    void load() override;
    // Enables mnuAbout.
    void unload() override;

    QLabel* versionLabel() const { return version_; }
    QLabel* pictureLabel() const { return picture_; }

protected:
    bool event(QEvent* event) override;

private:
    // The picture drawn at the device pixel ratio of the screen the window is
    // on, unless it already is: sharp on a scaled screen.
    void drawPicture();

    QLabel* version_;
    QLabel* picture_;
};

}  // namespace qk
