#pragma once
// Drives the main/alt select window as a user does: a pick from a drop-down
// list, a click on a switch box; and reads a row back.

#include "switches/MainAltSelectForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <string>
#include <vector>

namespace drive {

// Opens the list and clicks entry `row`.
inline void pick(QComboBox* list, int row) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex index = list->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Press and release on the box's indicator.
inline void click(QCheckBox* box, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint indicator(box->height() / 2, box->height() / 2);
    QTest::mousePress(box, button, {}, indicator);
    QTest::mouseRelease(box, button, {}, indicator);
}

// The switch boxes of a bus that are ticked, by index.
inline std::vector<int> ticked(const qk::MainAltSelectForm& form, int bus) {
    std::vector<int> out;
    for (int k = 0; k < qk::MainAltSelectForm::kSwitches; ++k)
        if (form.box(bus, k)->isChecked()) out.push_back(k);
    return out;
}

// What the four lists of a bus show; "" for a list with no entry selected.
inline std::vector<std::string> shown(const qk::MainAltSelectForm& form, int bus) {
    std::vector<std::string> out;
    for (int k = 0; k < qk::MainAltSelectForm::kLists; ++k) {
        const QComboBox* list = form.list(bus, k);
        out.push_back(list->currentIndex() < 0 ? std::string() : list->currentText().toStdString());
    }
    return out;
}

}  // namespace drive
