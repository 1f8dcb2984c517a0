#pragma once
// Drives the console selection, ID change and termination windows the way a
// user does: mouse clicks on list entries, buttons and boxes.

#include "widgets/SimpleCombo.h"

#include <QAbstractButton>
#include <QListView>
#include <QTest>

namespace drive {

// A click on the entry, brought into view first, given to its window where
// the entry is: the toolkit passes it on to the widget under the pointer, as
// it does a click of the windowing system.
inline void clickEntry(widgets::SimpleCombo* combo, int row) {
    QListView* list = combo->list();
    const QModelIndex index = combo->model()->index(row, 0);
    list->scrollTo(index);
    QWidget* window = list->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      list->viewport()->mapTo(window, list->visualRect(index).center()));
}

// On the button's face; for a check box, on its indicator at the left.
inline QPoint face(QAbstractButton* button) {
    if (button->inherits("QCheckBox")) return QPoint(6, button->height() / 2);
    return button->rect().center();
}

inline void click(QAbstractButton* button, Qt::MouseButton which = Qt::LeftButton) {
    QTest::mouseClick(button, which, {}, face(button));
}

}  // namespace drive
