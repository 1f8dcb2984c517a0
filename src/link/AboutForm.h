#pragma once
// AboutForm (Form33): the About window, and the program's pictures: the
// 32 x 32 program icon every window carries and the About window's 96 x 96
// picture. Both pictures are drawn by the program itself.

#include "link/ChildForm.h"

#include <QIcon>
#include <QPixmap>

class QLabel;

namespace qk {

// The menu item that opens the About window (its own item).
inline constexpr const char* kAboutMenuItem = "mnuAbout";

// The program icon: a 32 x 32 picture of three channel faders.
QPixmap programIconPixmap();
QIcon programIcon();
// The About window's 96 x 96 picture.
QPixmap aboutPicture();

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

private:
    QLabel* version_;
    QLabel* picture_;
};

}  // namespace qk
