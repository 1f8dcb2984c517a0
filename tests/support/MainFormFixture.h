#pragma once
// A test that opens windows through the main window's menus: every window
// registered as the program registers them, the main window shown, and all of
// it undone after the test.
// Given a console, the test starts as after that console was identified (its
// ID set, the console menus enabled); given 0, as the program starts, with no
// console chosen. Tests using it link qk_app.

#include "RestartableTest.h"
#include "app/AllForms.h"
#include "app/MainForm.h"
#include "forms/ChildForm.h"
#include "forms/FormCatalog.h"
#include "forms/MainWindowHooks.h"
#include "link/ModuleVariables.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

class MainFormFixture : public RestartableTest {
protected:
    explicit MainFormFixture(int consoleId) : consoleId_(consoleId) {}

    void SetUp() override {
        qk::Module1::reset();
        if (consoleId_ != 0) qk::Module1::setConsole(consoleId_);
        qk::registerAllForms();
        main = std::make_unique<qk::MainForm>();
        main->show();  // child windows are visible only in a shown main window
        if (consoleId_ != 0) main->setMenusEnabled(qk::MainForm::MenuSet::ConsoleMenus, true);
    }
    void TearDown() override {
        main.reset();
        for (const QString& item : qk::registeredMenuItems()) qk::registerForm(item, {});
        qk::Module1::reset();
    }

    // The loaded window of a menu item, as a `Form`, or null.
    template <class Form = qk::ChildForm>
    Form* form(const char* item) const {
        return dynamic_cast<Form*>(main->loadedForm(QString::fromLatin1(item)));
    }
    // Chooses the menu item; the window it opened, as a `Form`, or null.
    template <class Form>
    Form* openFromMenu(const char* item) {
        if (!main->clickMenu(QString::fromLatin1(item))) return nullptr;
        return form<Form>(item);
    }

    // The main window made the active one, so that it takes the keyboard.
    void activate() {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // Keys sent here reach the control that has the focus, as the windowing
    // system hands them over.
    QWindow* window() const { return main->windowHandle(); }
    // Tab until `control` holds the focus; false if it never does.
    bool tabTo(const QWidget* control) {
        for (int i = 0; i < 20 && !control->hasFocus(); ++i) QTest::keyClick(window(), Qt::Key_Tab);
        return control->hasFocus();
    }

    std::unique_ptr<qk::MainForm> main;

private:
    int consoleId_;
};
