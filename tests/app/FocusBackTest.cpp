// A push button whose own press disables it holds the focus again once it is
// enabled again, as long as nothing else took the focus meanwhile: "Proceed"
// in the factory presets window after its sequence, "Select" in the console
// selection window after its wait for an answer, "Change ID" once the console
// has answered under its new ID. Keys go to the main window
// as the windowing system hands them over.

#include "FakePlatform.h"
#include "LinkFormDriver.h"
#include "MainFormFixture.h"
#include "levels/FactoryPresetsForm.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ConsoleSelectionForm.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Entries = std::vector<std::string>;

namespace {

const char* const kNotFound =
    "Console not found. Choose another console or press \"Selector\" buttons \"7\" and \"8\" on console "
    "together for 5 seconds.";

class FocusBackTest : public MainFormFixture {
protected:
    FocusBackTest() : MainFormFixture(5) {}

    void SetUp() override {
        MainFormFixture::SetUp();
        activate();
    }
    void key(Qt::Key k) { QTest::keyClick(window(), k); }
    qk::ConsoleSelectionForm* selection() const { return form<qk::ConsoleSelectionForm>("mnuSelectConsole"); }

    fakes::FakePlatform fake;
};

}  // namespace

// Return on "Proceed" runs the sequence, which disables the button and the
// boxes it has sent; once it has ended "Proceed" holds the focus, so a second
// Return runs it again, and a third.
TEST_F(FocusBackTest, ReturnOnProceedRunsTheSequenceAgainAndAgain) {
    auto* presets = openFromMenu<qk::FactoryPresetsForm>("mnuFactoryPresets");
    ASSERT_TRUE(presets);
    for (int box : {3, 9}) drive::click(presets->box(box));
    QPushButton* proceed = presets->proceedButton();
    ASSERT_TRUE(tabTo(proceed));
    fake.wire.clear();

    key(Qt::Key_Return);
    const Entries once = fake.wire.entries();
    ASSERT_EQ(fake.wire.frames().size(), 25u);  // 24 cue channels, then the termination
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(proceed->isEnabled());
        EXPECT_EQ(proceed->text(), "Proceed");
        EXPECT_EQ(QApplication::focusWidget(), proceed);
        fake.wire.clear();
        key(Qt::Key_Return);
        EXPECT_EQ(fake.wire.entries(), once);
    }
}

// "Select" pressed with Return waits for the console's answer, disabled. What
// ends the wait decides where the focus is once it has ended: on "Select"
// again when the wait runs out with "Console not found" and the window stays,
// on the control the user clicked meanwhile, and out of the window that an
// answer or a refusal hides.
TEST_F(FocusBackTest, SelectHoldsTheFocusAgainOnlyWhereNothingElseTookIt) {
    enum class End { NoAnswer, ClickOnTheListThenNoAnswer, Answer, Refusal };
    const struct {
        const char* what;
        End end;
        const char* box;  // the box shown, or null
        bool shown;       // the window in sight afterwards
        bool onSelect;    // "Select" holds the focus afterwards
    } cases[] = {
        {"no answer", End::NoAnswer, kNotFound, true, true},
        {"a click on the list, then no answer", End::ClickOnTheListThenNoAnswer, kNotFound, true, false},
        {"the answer", End::Answer, nullptr, false, false},
        {"a refusal", End::Refusal, "Incorrect Communication With Console", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main->startUp();
        qk::ConsoleSelectionForm* form = selection();
        ASSERT_TRUE(form && form->formVisible());
        QWidget* list = form->list()->list();
        QPushButton* select = form->selectButton();
        drive::clickEntry(form->list(), 11);  // Console 12
        ASSERT_TRUE(tabTo(select));
        fake.wire.clear();
        fake.boxes.clear();

        key(Qt::Key_Return);
        ASSERT_EQ(fake.wire.frames(), Entries{"[0C01<CR>"});
        ASSERT_FALSE(select->isEnabled());
        ASSERT_TRUE(form->identifyPending());
        switch (c.end) {
            case End::NoAnswer: break;
            case End::ClickOnTheListThenNoAnswer:
                drive::clickEntry(form->list(), 11);
                ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
                break;
            case End::Answer: fake.port()->deliver("[0C011234\r"); break;
            case End::Refusal: fake.port()->deliver("[0CNAK\r"); break;
        }
        if (c.box) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
            EXPECT_EQ(fake.boxes[0].text, c.box);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->identifyPending(); }));
        EXPECT_EQ(form->formVisible(), c.shown);
        EXPECT_EQ(select->isEnabled(), c.shown);
        EXPECT_EQ(select->hasFocus(), c.onSelect);
        if (c.end == End::ClickOnTheListThenNoAnswer) {
            EXPECT_TRUE(list->hasFocus());
        }
        if (c.onSelect) {
            // A second Return asks again.
            fake.wire.clear();
            key(Qt::Key_Return);
            EXPECT_EQ(fake.wire.frames(), Entries{"[0C01<CR>"});
        }
        main->unloadAll();
    }
}

// "Change ID" pressed with Return waits, disabled, for the console to answer
// under its new ID; then it holds the focus again.
TEST_F(FocusBackTest, ChangeIdHoldsTheFocusAgainOnceTheConsoleAnswers) {
    auto* change = openFromMenu<qk::ChangeConsoleIdForm>("mnuCngConsID");
    ASSERT_TRUE(change);
    drive::clickEntry(change->list(), 12);  // 13
    QPushButton* button = change->changeButton();
    ASSERT_TRUE(tabTo(button));
    fake.wire.clear();

    key(Qt::Key_Return);
    EXPECT_EQ(fake.wire.frames(), (Entries{"[05010D<CR>", "[0D01<CR>"}));
    ASSERT_FALSE(button->isEnabled());
    fake.port()->deliver("[0D011234\r");
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// "Proceed" clicked with the mouse holds the focus after its sequence as it
// does after Return, so Return then runs it again.
TEST_F(FocusBackTest, ProceedClickedWithTheMouseHoldsTheFocusAgain) {
    auto* presets = openFromMenu<qk::FactoryPresetsForm>("mnuFactoryPresets");
    ASSERT_TRUE(presets);
    drive::click(presets->box(9));  // the termination: one frame
    QPushButton* proceed = presets->proceedButton();
    fake.wire.clear();
    drive::click(proceed);
    EXPECT_EQ(fake.wire.frames(), Entries{"[050B00<CR>"});
    ASSERT_TRUE(proceed->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), proceed);
    fake.wire.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(fake.wire.frames(), Entries{"[050B00<CR>"});
}

// "Select" disabled by a console that announces itself, not by its own
// click, hands the focus on as any control does: once the wait for that
// console has run out, Return asks nothing.
TEST_F(FocusBackTest, SelectThatAConsoleDisablesHandsTheFocusOn) {
    main->startUp();
    qk::ConsoleSelectionForm* form = selection();
    ASSERT_TRUE(form && form->formVisible());
    QPushButton* select = form->selectButton();
    drive::clickEntry(form->list(), 11);  // Console 12
    ASSERT_TRUE(tabTo(select));
    fake.wire.clear();
    fake.boxes.clear();

    fake.port()->deliver("[070B03\r");  // console 7's termination
    ASSERT_TRUE(QTest::qWaitFor([&] { return !select->isEnabled(); }));
    EXPECT_EQ(fake.wire.frames(), Entries{"[0701<CR>"});
    EXPECT_FALSE(select->hasFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
    EXPECT_EQ(fake.boxes[0].text, kNotFound);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->identifyPending(); }));
    ASSERT_TRUE(select->isEnabled());
    EXPECT_FALSE(select->hasFocus());
    fake.wire.clear();
    key(Qt::Key_Return);
    EXPECT_TRUE(fake.wire.frames().empty());
}
