#pragma once
// Opens one level window at a time for console 5, as the main window does:
// loaded, then shown unless its load hid it; unloaded at the end of the test.

#include "levels/LevelStrip.h"
#include "link/ModuleVariables.h"
#include "platform/Layout.h"

#include <QAction>
#include <gtest/gtest.h>

#include <cstdlib>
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
        form->load();
        if (!form->hidItself()) form->show();
        return *window;
    }
    void close() {
        form->unload();
        form.reset();
    }

    // Where a control stands in the window, and whether that is (left, top) in twips.
    QPoint placeOf(QWidget* w) const { return w->mapTo(form.get(), QPoint(0, 0)); }
    static bool nearTwips(QPoint p, int left, int top) {
        return std::abs(p.x() - platform::twips(left)) <= 3 && std::abs(p.y() - platform::twips(top)) <= 3;
    }
    // A two-row window: its size, and the strips of channels 1 and 24 in each
    // row where they are designed, the fader `faderLeft` inside its frame.
    void expectTwoRowStrips(int faderLeft) const {
        EXPECT_EQ(form->size(), platform::twipsSize(17610, 13125));
        const struct {
            int strip, left, top;
        } strips[] = {{0, 120, 1320}, {23, 120 + 720 * 23, 1320}, {24, 120, 7920}, {47, 120 + 720 * 23, 7920}};
        for (const auto& s : strips) {
            SCOPED_TRACE(s.strip);
            EXPECT_TRUE(nearTwips(placeOf(form->textBox(s.strip)->parentWidget()), s.left, s.top));
            EXPECT_TRUE(nearTwips(placeOf(form->fader(s.strip)), s.left + faderLeft, s.top + 840));
            EXPECT_EQ(form->fader(s.strip)->size(), platform::twipsSize(375, 3975));
        }
    }

    QAction item{QStringLiteral("item")};
    std::unique_ptr<qk::LevelStripForm> form;
};
