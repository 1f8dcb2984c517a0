#pragma once
// Opens one level window at a time for console 5, as the main window does:
// shown, then loaded; unloaded at the end of the test.

#include "levels/LevelStrip.h"
#include "link/ModuleVariables.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

class LevelWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::reset();
        Module1::setConsole(5);
    }
    void TearDown() override {
        if (form) form->unload();
        form.reset();
        Module1::reset();
    }

    template <class Form, class... Args>
    Form& open(Args&&... args) {
        auto* window = new Form(std::forward<Args>(args)...);
        form.reset(window);
        form->setOwnMenuItem(&item);
        form->show();
        form->load();
        return *window;
    }
    void close() {
        form->unload();
        form.reset();
    }

    QAction item{QStringLiteral("item")};
    std::unique_ptr<qk::LevelStripForm> form;
};
