#pragma once
// One window under test in `form`, opened as the main window opens it: given
// its own menu item `item`, loaded, then shown unless its load hid it. It
// stands away from the top left corner before its load, so a load that does
// not put it there shows. Module variables reset (console set if given); the
// window is unloaded at the end.

#include "forms/ChildForm.h"
#include "link/ModuleVariables.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

template <class Base>
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(int consoleId = 0) : consoleId_(consoleId) {}

    void SetUp() override {
        qk::Module1::reset();
        if (consoleId_ != 0) qk::Module1::setConsole(consoleId_);
    }
    void TearDown() override {
        close();
        qk::Module1::reset();
    }

    // Closes the window open before, then opens a `Form` made from `args`.
    template <class Form = Base, class... Args>
    Form& open(Args&&... args) {
        close();
        return adopt(new Form(std::forward<Args>(args)...));
    }
    // The same for a window made elsewhere (by the catalogue, say).
    template <class Form>
    Form& adopt(Form* window) {
        close();
        form.reset(window);
        form->setOwnMenuItem(&item);
        form->frame()->move(kAwayFromCorner);
        form->load();
        if (!form->hidItself()) form->showForm();
        return *window;
    }
    // The window's unload and load run again on the same window, whose
    // controls keep what they show: its new read-back has to clear what it
    // does not tick.
    void reopen() {
        form->unload();
        form->load();
        if (!form->hidItself()) form->showForm();
    }
    void close() {
        if (form) form->unload();
        form.reset();
    }

    QAction item{QStringLiteral("item")};
    std::unique_ptr<Base> form;

private:
    static constexpr QPoint kAwayFromCorner{40, 30};
    int consoleId_;
};
