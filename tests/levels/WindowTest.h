#pragma once
// What the tests of this folder's windows share: a fixture for the window
// under test, and register codes as they travel on the line.

#include "WindowFixture.h"
#include "app/AllForms.h"
#include "forms/ChildForm.h"
#include "forms/FormCatalog.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace leveltest {

// Two upper-case hexadecimal digits.
inline std::string hexByte(int n) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", n & 0xFF);
    return text;
}

template <class Form>
class WindowTest : public WindowFixture<Form> {
protected:
    using WindowFixture<Form>::WindowFixture;

    // The window the catalogue makes for a menu item, not loaded; null when
    // the item opens none or another kind of window.
    static std::unique_ptr<Form> fromCatalogue(const char* menuItem) {
        qk::registerAllForms();
        const qk::FormFactory factory = qk::formFactory(QString::fromLatin1(menuItem));
        if (!factory) return nullptr;
        qk::ChildForm* made = factory();
        auto* form = dynamic_cast<Form*>(made);
        if (!form) delete made;
        return std::unique_ptr<Form>(form);
    }

    // A press and release on a box's indicator.
    static void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at(6, w->height() / 2);
        QTest::mousePress(w, button, {}, at);
        QTest::mouseRelease(w, button, {}, at);
    }
};

}  // namespace leveltest
