// FactoryPresetsForm (Form14): with the serial double, then against the
// console simulator over a pseudo-terminal.
// What every console window shares (a port that cannot be opened, a refusal or
// a lost port, unread controls, keys, the unload) is in
// tests/app/ConsoleWindowRulesTest.cpp.

#include "FakeMainWindow.h"
#include "FakePlatform.h"
#include "MainFormFixture.h"
#include "PaintWatch.h"
#include "QueuedInput.h"
#include "RecordedBoxes.h"
#include "WatchedPause.h"
#include "WindowTest.h"
#include "levels/CueExclusiveForm.h"
#include "levels/FactoryPresetsForm.h"
#include "levels/PreFaderLevelsForm.h"
#include "widgets/Layout.h"

#include <QTest>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qk;
using leveltest::hexByte;
using leveltest::WatchedPause;
using Entries = std::vector<std::string>;

namespace {

// The frames of one element for console field `id`, as the console expects
// them, "<CR>" for the carriage return.
Entries elementFrames(int element, const std::string& id) {
    Entries out;
    auto add = [&](const std::string& body) { out.push_back("[" + id + body + "<CR>"); };
    switch (element) {
        case 0: for (int r = 1; r <= 24; ++r) add("03" + hexByte(r) + "7F7F"); break;
        case 1: for (int r = 25; r <= 48; ++r) add("03" + hexByte(r) + "7F7F"); break;
        case 2: for (int r = 1; r <= 48; ++r) add("02" + hexByte(r) + "DA5A"); break;
        case 3: for (int c = 1; c <= 24; ++c) add("05" + hexByte(c) + "00"); break;
        case 4:
            for (int r = 1; r <= 16; ++r)
                if (r != 11) add("04" + hexByte(r) + "F5F5");
            break;
        case 5:
        case 6:
            for (int bus = 1; bus <= 10; ++bus)
                for (int c = 1; c <= 24; ++c) add((element == 5 ? "08" : "09") + hexByte(bus) + hexByte(c) + "0000");
            break;
        case 7:
            for (int bus = 1; bus <= 10; ++bus) {
                add("07" + hexByte(bus) + "0000");
                add("06" + hexByte(bus) + "00");
            }
            break;
        case 8: add("0A0000"); break;
        case 9: add("0B00"); break;
    }
    return out;
}

// Each frame followed by its pause.
Entries withPauses(const std::vector<int>& elements, const std::string& id) {
    Entries out;
    for (int e : elements)
        for (const std::string& frame : elementFrames(e, id)) {
            out.push_back(frame);
            out.push_back("pause 35");
        }
    return out;
}

class FactoryWindow : public leveltest::WindowTest<FactoryPresetsForm> {
protected:
    void open(int consoleId = 1) {
        Module1::setConsole(consoleId);
        WindowTest::open();
    }
    void tick(std::initializer_list<int> boxes) {
        for (int i : boxes) click(form->box(i));
    }
    void proceed() { QTest::mouseClick(form->proceedButton(), Qt::LeftButton); }
    std::vector<bool> checked() const {
        std::vector<bool> out;
        for (int i = 0; i < 10; ++i) out.push_back(form->box(i)->isChecked());
        return out;
    }
    std::vector<bool> enabled() const {
        std::vector<bool> out;
        for (int i = 0; i < 10; ++i) out.push_back(form->box(i)->isEnabled());
        return out;
    }

    fakes::FakePlatform fake;
    fakes::FakeMainWindow main;
};

const std::vector<bool> kAll(10, true);

}  // namespace

// ---- the window and its load --------------------------------------------------

TEST_F(FactoryWindow, OpensFromItsMenuItemWithTenBoxesAndSendsNothing) {
    form = fromCatalogue("mnuFactoryPresets");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), "Form14");
    EXPECT_EQ(form->windowTitle(), "Return to Factory Presets");
    EXPECT_EQ(form->size(), widgets::twipsSize(8745, 4395));
    form.reset();

    open();
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(checked(), std::vector<bool>(10, false));
    EXPECT_EQ(enabled(), kAll);
    EXPECT_EQ(form->proceedButton()->text(), "Proceed");

    const struct {
        const char* caption;
        int left, top;
    } design[10] = {
        {"Input A Level Trims", 360, 240},  {"Input B Level Trims", 360, 600},
        {"PreFader Levels", 360, 960},      {"Cue Exclusive", 360, 1320},
        {"Output Levels", 4560, 240},       {"Main Utility Buses", 4560, 960},
        {"Alt Utility Buses", 4560, 1320},  {"Utility Bus Main/Alt Routing Select", 4560, 1920},
        {"Eight Position Switch Setup", 4560, 2280}, {"Serial Port Termination", 360, 1920},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(form->box(i)->text(), design[i].caption);
        EXPECT_EQ(form->box(i)->geometry(), widgets::twipsRect(design[i].left, design[i].top, 3975, 255)) << i;
        EXPECT_EQ(form->box(i)->font().pointSizeF(), 9.75);
        EXPECT_TRUE(form->box(i)->font().bold());
    }
    EXPECT_EQ(form->proceedButton()->geometry(), widgets::twipsRect(1920, 3000, 1815, 855));
}

// ---- the factory sequence ------------------------------------------------------

TEST_F(FactoryWindow, EveryBoxSendsThe637FramesInElementOrderEachFollowedByItsPause) {
    open(1);
    tick({9, 8, 4, 0, 1, 2, 3, 5, 6});  // box 8 ticks box 7
    EXPECT_EQ(checked(), kAll);
    proceed();
    const Entries expected = withPauses({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "01");
    ASSERT_EQ(fake.wire.frames().size(), 637u);
    EXPECT_EQ(fake.wire.entries(), expected);
    // Element 5 from bus 1 channel 1 to bus 10 channel 24.
    EXPECT_EQ(expected[2 * 135], "[010801010000<CR>");
    EXPECT_EQ(expected[2 * 374], "[01080A180000<CR>");

    EXPECT_EQ(checked(), kAll);
    EXPECT_EQ(enabled(), kAll);  // box 7 too, with box 8 still ticked
    EXPECT_EQ(form->proceedButton()->text(), "Proceed");
    EXPECT_TRUE(form->proceedButton()->isEnabled());
    EXPECT_EQ(fake.pointerHistory, (std::vector<bool>{true, false}));
}

TEST_F(FactoryWindow, TickedBoxesGoInIndexOrderWithTheConsolesIdField) {
    const struct {
        int id;
        std::initializer_list<int> ticked;
        std::vector<int> sent;
        const char* field;
    } table[] = {
        {1, {9, 4, 0}, {0, 4, 9}, "01"},   {15, {9, 3}, {3, 9}, "0F"},  {16, {1, 9}, {1, 9}, "10"},
        {200, {8}, {7, 8}, "C8"},         {255, {9, 2}, {2, 9}, "FF"}, {10, {6, 5}, {5, 6}, "0A"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        open(row.id);
        tick(row.ticked);
        fake.wire.clear();
        proceed();
        EXPECT_EQ(fake.wire.entries(), withPauses(row.sent, row.field));
        form->unload();
    }
}

TEST_F(FactoryWindow, WithNoBoxNothingIsSentAndTheButtonComesBack) {
    open();
    proceed();
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_EQ(fake.pointerHistory, (std::vector<bool>{true, false}));
    EXPECT_EQ(form->proceedButton()->text(), "Proceed");
    EXPECT_TRUE(form->proceedButton()->isEnabled());
}

// While it runs the button shows "WAIT" and is disabled, the hourglass shows,
// and each element's box turns disabled once its frames have gone.
TEST_F(FactoryWindow, WhileTheSequenceRunsTheButtonWaitsAndSentBoxesTurnDisabled) {
    WatchedPause pauses(fake);
    open();
    tick({1, 3, 9});
    std::vector<std::pair<int, std::vector<bool>>> seen;  // pause, boxes enabled
    pauses.during = [&](int n) {
        EXPECT_EQ(form->proceedButton()->text(), "WAIT");
        EXPECT_FALSE(form->proceedButton()->isEnabled());
        EXPECT_TRUE(fake.hourglass());
        if (n == 1 || n == 24 || n == 25 || n == 48 || n == 49) seen.emplace_back(n, enabled());
    };
    proceed();
    ASSERT_EQ(pauses.count, 49);
    std::vector<bool> none(10, true), one = none, three = none;
    one[1] = false;
    three[1] = three[3] = false;
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::vector<bool>>>{
                        {1, none}, {24, none}, {25, one}, {48, one}, {49, three}}));
    EXPECT_EQ(enabled(), kAll);
}

// What the user does while the sequence runs acts neither then nor once the
// button and the boxes are enabled again: no second sequence, no box toggled.
TEST_F(FactoryWindow, InputDuringTheSequenceIsDropped) {
    const QPoint onBox(6, 8);
    const struct {
        const char* what;
        int pause;
        std::function<void()> post;
    } cases[] = {
        {"the second click of a double click on Proceed", 1, [&] { queued::secondClick(form->proceedButton()); }},
        {"a click on WAIT", 10, [&] { queued::click(form->proceedButton()); }},
        {"the space bar on WAIT", 10, [&] { queued::key(form->proceedButton(), Qt::Key_Space); }},
        {"Return on WAIT", 10, [&] { queued::key(form->proceedButton(), Qt::Key_Return); }},
        {"the keypad's Enter on WAIT", 10,
         [&] { queued::key(form->proceedButton(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"clicks on boxes", 5,
         [&] {
             for (int i : {0, 3, 8}) queued::click(form->box(i), Qt::LeftButton, onBox);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        tick({3});
        fake.wire.clear();
        fake.pauses = 0;
        fake.duringPause = [&](int) {
            const int n = fake.pauses;
            if (n == c.pause) c.post();
        };
        proceed();
        ASSERT_TRUE(queued::allHandled());
        fake.duringPause = nullptr;
        EXPECT_EQ(fake.wire.entries(), withPauses({3}, "01"));
        EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, true, false, false, false, false, false, false}));
        EXPECT_EQ(enabled(), kAll);
        EXPECT_EQ(form->proceedButton()->text(), "Proceed");
    }
}

// The screen follows the sequence although the program is held throughout.
TEST_F(FactoryWindow, WhileTheSequenceRunsTheScreenShowsWaitAndEachSentBoxDisabled) {
    open();
    tick({1, 3});
    auto shows = [](QAbstractButton* b) {
        return [b] { return (b->text() + (b->isEnabled() ? " enabled" : " disabled")).toStdString(); };
    };
    PaintWatch paints;
    paints.watch(form->proceedButton(), shows(form->proceedButton()));
    paints.watch(form->box(1), shows(form->box(1)));
    ASSERT_TRUE(paints.settled());
    std::vector<std::string> seen;
    fake.pauses = 0;
    fake.duringPause = [&](int) {
        const int n = fake.pauses;
        // The first pause of each element.
        if (n == 1 || n == 25) {
            seen.push_back(paints.last(form->proceedButton()));
            seen.push_back(paints.last(form->box(1)));
        }
    };
    proceed();
    EXPECT_EQ(seen, (std::vector<std::string>{"WAIT disabled", "Input B Level Trims enabled", "WAIT disabled",
                                              "Input B Level Trims disabled"}));
}

TEST_F(FactoryWindow, ASecondProceedSendsEveryTickedBoxAgain) {
    open();
    tick({3, 9});
    proceed();
    const Entries first = fake.wire.entries();
    fake.wire.clear();
    proceed();
    EXPECT_EQ(fake.wire.entries(), first);
    EXPECT_EQ(first, withPauses({3, 9}, "01"));
}

// ---- the box 8 / box 7 lock ----------------------------------------------------

TEST_F(FactoryWindow, BoxEightTicksAndLocksBoxSevenAndUntickingFreesIt) {
    open();
    click(form->box(7));
    ASSERT_TRUE(form->box(7)->isChecked());
    click(form->box(8));
    EXPECT_TRUE(form->box(7)->isChecked());
    EXPECT_FALSE(form->box(7)->isEnabled());
    click(form->box(7));  // locked
    EXPECT_TRUE(form->box(7)->isChecked());

    click(form->box(8));
    EXPECT_FALSE(form->box(8)->isChecked());
    EXPECT_FALSE(form->box(7)->isChecked());  // also when ticked by hand before
    EXPECT_TRUE(form->box(7)->isEnabled());

    // A release that leaves box 8 as it was still sets box 7 from it.
    click(form->box(7));
    click(form->box(8), Qt::RightButton);
    EXPECT_FALSE(form->box(7)->isChecked());
    // Releases on other boxes touch nothing else.
    click(form->box(8));
    click(form->box(9));
    click(form->box(6));
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, false, false, false, true, true, true, true}));
    EXPECT_FALSE(form->box(7)->isEnabled());
    EXPECT_TRUE(fake.wire.entries().empty());
}

TEST_F(FactoryWindow, AfterAProceedBoxSevenCanBeUntickedAndElementEightGoesAlone) {
    open();
    click(form->box(8));
    proceed();
    EXPECT_EQ(fake.wire.entries(), withPauses({7, 8}, "01"));
    ASSERT_TRUE(form->box(7)->isEnabled());
    click(form->box(7));
    EXPECT_FALSE(form->box(7)->isChecked());
    fake.wire.clear();
    proceed();
    EXPECT_EQ(fake.wire.entries(), withPauses({8}, "01"));
}

// ---- refusal and lost port ------------------------------------------------------

// A refusal that arrives during the sequence ends it there: no frame and no
// pause follow it. It is handled once the handler has ended, as always.
TEST_F(FactoryWindow, ARefusalDuringTheSequenceEndsItThere) {
    WatchedPause pauses(fake);
    open();
    tick({3});
    // Split over two pauses: the refusal waits once the third pause has ended.
    pauses.during = [&](int n) {
        if (n == 2) fake.port()->deliver("[01N");
        if (n == 3) fake.port()->deliver("AK\r");
    };
    main.events.clear();
    proceed();
    // Three frames, each with its pause; the refusal waits for its own turn.
    const Entries all = withPauses({3}, "01");
    const Entries sent(all.begin(), all.begin() + 6);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(fake.wire.entries(), sent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }, 3000));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Incorrect Communication With Console");
    EXPECT_FALSE(form->formVisible());
    EXPECT_FALSE(form->link().portOpen());
    EXPECT_FALSE(fake.hourglass());
    EXPECT_EQ(main.events, (QStringList{"disable mnuUtilBusBusses", "disable mnuEightPosSw",
                                        "disable mnuOutputLevel", "disable mnuChannelSets",
                                        "disable mnucommunicate", "caption Quorvanta-K"}));
    EXPECT_TRUE(form->box(3)->isChecked());
    EXPECT_EQ(form->proceedButton()->text(), "Proceed");

    // Nothing more is handled or sent.
    form->show();
    fake.wire.clear();
    proceed();
    click(form->box(8));
    EXPECT_TRUE(fake.wire.entries().empty());
    EXPECT_FALSE(form->box(8)->isChecked());
}

// A lost port ends the sequence where it is: no frame and no pause follow the
// loss, and the window ends at once as after any lost port.
TEST_F(FactoryWindow, ALostPortEndsTheSequenceAtOnce) {
    const struct {
        const char* where;
        bool inWrite;
        int at;              // the pause, or the write, the device goes in (0 for the first)
        std::size_t before;  // what the wire holds by then
    } cases[] = {
        {"in a pause", false, 3, 8},  // four frames, each with its pause
        {"in a write", true, 3, 7},   // the fourth frame without its pause
    };
    const Entries all = withPauses({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "01");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        open();
        tick({9, 8, 4, 0, 1, 2, 3, 5, 6});
        fake.wire.clear();
        fake.boxes.clear();
        main.events.clear();
        fake.duringPause = [&](int index) {
            if (!c.inWrite && index == c.at) fake.port()->loseDevice();
        };
        int writes = 0;
        fake.port()->duringOutput = [&] {
            if (c.inWrite && writes++ == c.at) fake.port()->loseDevice();
        };
        proceed();
        fake.duringPause = nullptr;
        EXPECT_EQ(fake.wire.entries(), Entries(all.begin(), all.begin() + std::ptrdiff_t(c.before)));
        // The loss is handled once the handler has ended, as always.
        EXPECT_TRUE(fake.boxes.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.boxes.empty(); }));
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "PC Comm Port Not Available");
        EXPECT_FALSE(form->formVisible());
        EXPECT_FALSE(fake.hourglass());
        EXPECT_EQ(main.events, (QStringList{"disable mnuUtilBusBusses", "disable mnuEightPosSw",
                                            "disable mnuOutputLevel", "disable mnuChannelSets",
                                            "disable mnucommunicate", "caption Quorvanta-K"}));
        EXPECT_EQ(form->proceedButton()->text(), "Proceed");
        EXPECT_EQ(fake.wire.entries().size(), c.before);
        EXPECT_EQ(fake.boxes.size(), 1u);
    }
}

TEST_F(FactoryWindow, OtherLinesAreDroppedUnread) {
    open();
    fake.port()->deliver("[010B03\r");
    fake.port()->deliver("[0105");
    fake.port()->deliver("NA");
    EXPECT_TRUE(fake.boxes.empty());
    fake.port()->deliver("K");
    EXPECT_EQ(fake.boxes.size(), 1u);
    EXPECT_TRUE(fake.wire.entries().empty());
}

// ---- through the main window's menus ------------------------------------------------

namespace {

class FactoryPresetsCommand : public MainFormFixture {
protected:
    FactoryPresetsCommand() : MainFormFixture(1) {}
    fakes::FakePlatform fake;
};

}  // namespace

// The reminder comes with the cue window already closed and no port open;
// then the factory presets window opens and takes its item.
TEST_F(FactoryPresetsCommand, ClosesTheCueWindowShowsTheReminderThenOpensTheWindow) {
    auto item = [&](const char* name) { return main->menuAction(QString::fromLatin1(name)); };

    ASSERT_TRUE(openFromMenu<CueExclusiveForm>("mnucueEx"));
    EXPECT_FALSE(item("mnucueEx")->isEnabled());
    EXPECT_EQ(fake.wire.entries(), Entries{"[010501<CR>"});

    std::vector<std::pair<qsizetype, int>> atBox;  // loaded windows, open ports
    fake.whileBoxOpen = [&](const fakes::RecordedBox&) {
        atBox.emplace_back(main->loadedForms().size(), fake.openPortCount());
    };
    fake.wire.clear();
    auto* form = openFromMenu<FactoryPresetsForm>("mnuFactoryPresets");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Select which elements to reset to factory presets.");
    EXPECT_EQ(fake.boxes[0].icon, platform::BoxIcon::None);
    EXPECT_TRUE(fake.boxes[0].title.isEmpty());
    EXPECT_EQ(atBox, (std::vector<std::pair<qsizetype, int>>{{0, 0}}));

    ASSERT_TRUE(form);
    EXPECT_TRUE(form->formVisible());
    EXPECT_EQ(fake.openPortCount(), 1);
    EXPECT_TRUE(item("mnucueEx")->isEnabled());
    EXPECT_FALSE(item("mnuFactoryPresets")->isEnabled());
    EXPECT_FALSE(fake.hourglass());
    EXPECT_TRUE(fake.wire.entries().empty());
}

// ---- against the simulator ------------------------------------------------------

namespace {

class FactoryOverTheLine : public leveltest::WindowTest<FactoryPresetsForm> {
protected:
    FactoryOverTheLine() : WindowTest(3) {}
    void tick(std::initializer_list<int> boxes) {
        for (int i : boxes) click(form->box(i));
    }

    consolesim::ScopedSimulator console{{3}};
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;
};

}  // namespace

TEST_F(FactoryOverTheLine, ElementsZeroToFourLeaveTheFactoryValuesInTheConsole) {
    for (const char* command : {"02", "03", "04"}) ASSERT_TRUE(console->fillRegisters(3, command, "1234"));
    ASSERT_TRUE(console->fillRegisters(3, "05", "0A"));
    ASSERT_TRUE(console->fillRegisters(3, "08", "FFFF"));
    open();
    tick({0, 1, 2, 3, 4});
    QTest::mouseClick(form->proceedButton(), Qt::LeftButton);
    ASSERT_TRUE(consolesim::waitFor([&] { return console.log().size() >= 135; }));

    const std::vector<consolesim::LoggedFrame> log = console.log();
    ASSERT_EQ(log.size(), 135u);
    for (const consolesim::LoggedFrame& frame : log) EXPECT_EQ(frame.kind, consolesim::FrameKind::Write) << frame.text;
    for (int r = 1; r <= 48; ++r) {
        EXPECT_EQ(console->registerValue(3, "03", hexByte(r)), std::optional<std::string>("7F7F")) << r;
        EXPECT_EQ(console->registerValue(3, "02", hexByte(r)), std::optional<std::string>("DA5A")) << r;
    }
    for (int c = 1; c <= 24; ++c)
        EXPECT_EQ(console->registerValue(3, "05", hexByte(c)), std::optional<std::string>("00")) << c;
    for (int r = 1; r <= 16; ++r) {
        if (r != 11) {
            EXPECT_EQ(console->registerValue(3, "04", hexByte(r)), std::optional<std::string>("F5F5")) << r;
        }
    }
    // Nothing else was touched.
    EXPECT_EQ(console->registerValue(3, "08", "0101"), std::optional<std::string>("FFFF"));
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The pre-fader window, opened next, reads 0 dB on every strip.
    form->unload();
    form.reset();
    PreFaderLevelsForm preFader;
    preFader.show();
    preFader.load();
    ASSERT_TRUE(consolesim::waitFor([&] { return preFader.walkFinished(); }, std::chrono::seconds(20)));
    for (int k = 0; k < 48; ++k) {
        EXPECT_EQ(preFader.stripText(k), "0\ndB") << k;
        EXPECT_EQ(preFader.fader(k)->position(), 20992) << k;
    }
    preFader.unload();
}

TEST_F(FactoryOverTheLine, ARefusalOfTheSecondFrameEndsTheSequenceThere) {
    consolesim::Faults faults;
    faults.nakFrame = 2;
    console->setFaults(faults);
    open();
    tick({3});
    // The pause after the second frame lasts until the refusal has reached
    // the port, as on a line where the console answers within the pause. A
    // refusal that is in the port already when that pause is due leaves it
    // untaken.
    struct UntilRefused : platform::Pauser {
        platform::Pauser* real = platform::services().pauser;
        std::function<bool()> refusalWaiting;
        int pauses = 0;
        bool refusalCame = false;  // within the second pause
        void pause(int ms) override {
            real->pause(ms);
            if (++pauses == 2) refusalCame = consolesim::waitFor(refusalWaiting);
        }
    } pauser;
    pauser.refusalWaiting = [&] { return form->link().refusalWaiting(); };
    platform::Services services = platform::services();
    services.pauser = &pauser;
    const platform::Services before = platform::installServices(services);
    QTest::mouseClick(form->proceedButton(), Qt::LeftButton);
    platform::installServices(before);
    ASSERT_TRUE(pauser.refusalCame || pauser.pauses == 1);
    ASSERT_TRUE(consolesim::waitFor([&] { return form->link().refused(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Incorrect Communication With Console")});
    EXPECT_FALSE(form->link().portOpen());
    // Nothing went out after the refused frame's pause.
    EXPECT_EQ(console.frames(), (Entries{"[03050100\r", "[03050200\r"}));
}
