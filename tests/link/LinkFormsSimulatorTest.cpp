// The console selection, ID change and termination windows against the
// console simulator, through the real serial port.

#include "FakeMainWindow.h"
#include "LinkFormDriver.h"
#include "RecordedBoxes.h"
#include "WatchedSerial.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/ModuleVariables.h"
#include "link/SerialPortTerminationForm.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Frames = std::vector<std::string>;

namespace {

// The members are built before each test body and outlive the simulator and the form, which are
// locals there. So a message box or a caption change made while the form is being torn down still
// finds its recorder. Each test declares the simulator before the form, so the form goes first.
class LinkFormsSimulatorTest : public ::testing::Test {
protected:
    // The chosen console is static state of Module1 and would carry over: a test that ends on
    // console 12 would otherwise leave that ID for the next one.
    void SetUp() override { qk::Module1::reset(); }

    fakes::RecordedBoxes boxes;
    fakes::FakeMainWindow main;
};

const char* const kCaption12 =
    "Quorvanta-K Control Software     Console Number 12     Console Software Version  1.23     "
    "Bootloader Version   4";

TEST_F(LinkFormsSimulatorTest, SelectIdentifiesTheConsoleAfterThePauseBelowSixteen) {
    consolesim::ScopedSimulator console({12, 200});
    console->setVersion(12, "123", "4");
    qk::ConsoleSelectionForm form;
    form.show();
    form.load();

    // Rows count from 0 and consoles from 1, so row 11 is console 12, which the frames carry as
    // hex 0C.
    drive::clickEntry(form.list(), 11);
    // Taken before the click, so the pause falls inside the measured span. Only a lower bound is
    // checked, as a slow machine can only lengthen it.
    const auto pressed = std::chrono::steady_clock::now();
    drive::click(form.selectButton());
    ASSERT_TRUE(consolesim::waitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(main.caption, kCaption12);
    EXPECT_TRUE(main.enabled("mnucommunicate"));
    ASSERT_EQ(console.frames(), Frames{"[0C01\r"});
    EXPECT_GE(console.log()[0].at - pressed, 35ms);

    // Console 200 is identified the same way, without the pause.
    form.show();
    // A completed selection leaves "Select" disabled, so the test enables it by hand before
    // choosing again in the same form.
    form.selectButton()->setEnabled(true);
    drive::clickEntry(form.list(), 199);
    drive::click(form.selectButton());
    ASSERT_TRUE(consolesim::waitFor([&] { return main.caption.contains("Console Number 200 "); }));
    // The log was not cleared, so the first selection's frame is still at its head; 200 is C8 in
    // hex.
    EXPECT_EQ(console.frames(), (Frames{"[0C01\r", "[C801\r"}));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// A console that answers after the wait has run out is selected all the same,
// with the one identify that it answered: "Select" is not needed again, and
// no identify and no box follow.
TEST_F(LinkFormsSimulatorTest, AConsoleThatAnswersLateIsSelectedWithItsOneIdentify) {
    consolesim::ScopedSimulator console({12});
    console->setVersion(12, "123", "4");
    consolesim::Faults faults;
    faults.delay = 700ms;
    console->setFaults(faults);
    qk::ConsoleSelectionForm form;
    form.show();
    form.load();
    drive::clickEntry(form.list(), 11);
    drive::click(form.selectButton());
    ASSERT_TRUE(consolesim::waitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(main.caption, kCaption12);
    EXPECT_FALSE(form.identifyPending());
    EXPECT_EQ(console.frames(), Frames{"[0C01\r"});
    // The wait ran out before the answer came, unless this thread was held
    // up for longer than the answer took.
    EXPECT_LE(boxes.texts.size(), 1);
    // An empty list passes too, which covers the run where the answer beat the wait; a box with
    // any other text fails.
    for (const QString& text : boxes.texts) EXPECT_TRUE(text.startsWith("Console not found."));
}

TEST_F(LinkFormsSimulatorTest, AConsoleAnsweringForAnotherIsAdopted) {
    consolesim::ScopedSimulator console({5, 7});
    consolesim::Faults faults;
    // The simulator takes the identify but stays silent, which keeps the form waiting until the
    // test supplies a line of its own.
    faults.noAnswer = true;
    console->setFaults(faults);
    qk::ConsoleSelectionForm form;
    form.show();
    form.load();
    drive::clickEntry(form.list(), 4);
    drive::click(form.selectButton());
    // Console 5 stays silent only if the simulator has read the identify
    // before its faults are cleared.
    ASSERT_TRUE(consolesim::waitFor([&] { return !console.log().empty(); }));
    console->clearFaults();
    // The form is still waiting, so this line counts as the answer to its identify and console 7
    // is taken at once. Had the wait already run out, the line would be an announcement, and the
    // form would send "[0701" first, which the frame check below would catch.
    console->announce(7);
    ASSERT_TRUE(consolesim::waitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(qk::Module1::ConsoleId, 7);
    EXPECT_TRUE(main.caption.contains("Console Number 7 "));
    EXPECT_EQ(console.frames(), Frames{"[0501\r"});
}

TEST_F(LinkFormsSimulatorTest, SilenceGivesTheMessageAndALaterAnnouncementIsIdentified) {
    consolesim::ScopedSimulator console({5});
    qk::ConsoleSelectionForm form;
    form.show();
    form.load();
    // Row 2 is console 3, which this simulator does not have, so nothing answers.
    drive::clickEntry(form.list(), 2);
    drive::click(form.selectButton());
    ASSERT_TRUE(consolesim::waitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(qk::kConsoleNotFound)});
    EXPECT_TRUE(form.selectButton()->isEnabled());
    EXPECT_TRUE(form.isVisible());

    // Nothing is pending now, so the announcement alone selects nothing: the form sends its own
    // identify to console 5, and the reply to that hides the window. Hence two frames, 03 from
    // "Select" and 05 from the announcement.
    console->announce(5);
    ASSERT_TRUE(consolesim::waitFor([&] { return !form.isVisible(); }));
    EXPECT_TRUE(main.caption.contains("Console Number 5 "));
    EXPECT_EQ(console.frames(), (Frames{"[0301\r", "[0501\r"}));
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(LinkFormsSimulatorTest, ARefusalInConsoleSelectionGivesOneMessageAndNothingAfterIt) {
    consolesim::ScopedSimulator console({5});
    consolesim::Faults faults;
    // The simulator refuses by command, the two digits after the console ID: in "[0501" the ID is
    // 05 and the command 01.
    faults.nakCommand = "01";
    console->setFaults(faults);
    qk::ConsoleSelectionForm form;
    form.show();
    form.load();
    drive::clickEntry(form.list(), 4);
    drive::click(form.selectButton());
    ASSERT_TRUE(consolesim::waitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.link().portOpen());
    // No "Console not found" follows: the wait for an answer has ended.
    EXPECT_FALSE(form.identifyPending());
    // Gives a second box that is already queued the chance to show before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts, QStringList{"Incorrect Communication With Console"});
    EXPECT_EQ(console.frames(), Frames{"[0501\r"});
}

TEST_F(LinkFormsSimulatorTest, ChangeIdMovesTheConsoleAndTheTitleFollowsItsAnswer) {
    consolesim::ScopedSimulator console({5});
    console->setVersion(5, "123", "4");
    qk::Module1::setConsole(5);
    qk::ChangeConsoleIdForm form;
    form.show();
    form.load();
    drive::clickEntry(form.list(), 11);
    const auto clicked = std::chrono::steady_clock::now();
    drive::click(form.changeButton());
    // The old title is dropped during the click, before any answer; the full one returns only with
    // the version that the console reports under its new ID.
    EXPECT_EQ(main.caption, "Quorvanta-K");
    ASSERT_TRUE(consolesim::waitFor([&] { return main.caption == kCaption12; }));
    EXPECT_EQ(console->consoleIds(), std::vector<int>{12});
    EXPECT_EQ(form.currentIdText()->text(), "Current Console ID is  12");
    EXPECT_TRUE(form.changeButton()->isEnabled());
    const auto log = console.log();
    // The first frame goes to the old address, 05, with the new ID 0C as its data. The second is a
    // plain identify to 0C, since the console no longer answers to 05.
    ASSERT_EQ(console.frames(), (Frames{"[05010C\r", "[0C01\r"}));
    // A pause before each frame: measured from the click, since the
    // simulator's own read times can lag a little behind the line.
    EXPECT_GE(log[0].at - clicked, 35ms);
    // Two pauses of 35 ms lie between the click and the second frame.
    EXPECT_GE(log[1].at - clicked, 70ms);

    // Cleared so that the check below sees only what unload does.
    main.events.clear();
    form.unload();
    EXPECT_TRUE(main.events.contains("enable mnuOutputLevel"));
}

// The console refuses the new ID: the identify that would follow the pause
// is not sent, and the refusal's box is all that follows.
TEST_F(LinkFormsSimulatorTest, ARefusedChangeIdSendsNothingMore) {
    // Frames as the program hands them to the port, kept beside those the simulator receives: a
    // frame written but lost as the port closes would show here and not there.
    std::vector<QByteArray> handed;
    watched::WatchedSerialFactory serial([&](const QByteArray& frame, bool) { handed.push_back(frame); });
    consolesim::ScopedSimulator console({200});
    consolesim::Faults faults;
    faults.nakCommand = "01";
    console->setFaults(faults);
    qk::Module1::setConsole(200);
    qk::ChangeConsoleIdForm form;
    form.show();
    form.load();
    // The pause after the first frame lasts until the refusal has reached the
    // port, as on a line where the console answers within the pause.
    struct UntilRefused : platform::Pauser {
        // Read when the struct is built, before it is installed as the pauser itself; read later,
        // it would point back to this object and pause would call itself without end.
        platform::Pauser* real = platform::services().pauser;
        std::function<bool()> refusalWaiting;
        void pause(int ms) override {
            real->pause(ms);
            // The result is ignored: if no refusal comes, the wait just ends and the frame checks
            // decide the test.
            consolesim::waitFor(refusalWaiting);
        }
    } pauser;
    // Must be set before the click, as calling an empty std::function throws.
    pauser.refusalWaiting = [&] { return form.link().refusalWaiting(); };
    platform::Services services = platform::services();
    services.pauser = &pauser;
    // The services hold a pointer to a local object, so the former set is put back right after the
    // click, before that object can go out of scope.
    const platform::Services before = platform::installServices(services);
    drive::clickEntry(form.list(), 2);
    drive::click(form.changeButton());
    platform::installServices(before);
    ASSERT_TRUE(consolesim::waitFor([&] { return !form.isVisible(); }));
    EXPECT_FALSE(form.link().portOpen());
    EXPECT_EQ(boxes.texts, QStringList{"Incorrect Communication With Console"});
    EXPECT_EQ(handed, std::vector<QByteArray>{"[C80103\r"});
    EXPECT_EQ(console.frames(), Frames{"[C80103\r"});
    main.events.clear();
    form.unload();
    // After a refusal unload leaves the main window alone, whereas after a successful change it
    // enables the menu items again.
    EXPECT_EQ(main.events, QStringList{});
}

TEST_F(LinkFormsSimulatorTest, TerminationIsReadAtLoadAndWrittenOnARelease) {
    consolesim::ScopedSimulator console({5});
    console->setRegister(5, "0B", "", "02");
    qk::Module1::setConsole(5);
    qk::SerialPortTerminationForm form;
    form.show();
    form.load();
    // load only sends the read; the box is checked when the reply arrives, with 02 standing for
    // the auxiliary port.
    ASSERT_TRUE(consolesim::waitFor([&] { return form.auxiliaryPort()->isChecked(); }));
    EXPECT_FALSE(form.mainPort()->isChecked());
    EXPECT_FALSE(platform::services().pointer->hourglass());
    EXPECT_EQ(console.frames(), Frames{"[050B\r"});

    // The auxiliary port is checked, so this click clears it and writes 00; the click on the main
    // port then writes 01.
    drive::click(form.auxiliaryPort());
    const auto released = std::chrono::steady_clock::now();
    drive::click(form.mainPort());
    // The wait is on the simulator's register, as it shows that the last write has arrived.
    ASSERT_TRUE(consolesim::waitFor([&] { return console->registerValue(5, "0B", "") == std::string("01"); }));
    const auto log = console.log();
    ASSERT_EQ(console.frames(), (Frames{"[050B\r", "[050B00\r", "[050B01\r"}));
    EXPECT_GE(log[2].at - released, 35ms);
    EXPECT_EQ(main.events, QStringList{});
    form.unload();
}

TEST_F(LinkFormsSimulatorTest, TerminationIgnoresMalformedFlagsAndEchoes) {
    consolesim::ScopedSimulator console({5});
    qk::Module1::setConsole(5);
    const struct {
        const char* value;
        consolesim::Faults faults;
    } cases[] = {
        {"04", {}},
        {"03", [] {
             consolesim::Faults f;
             f.lowerCase = true;  // "[050b03"
             return f;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        console->setRegister(5, "0B", "", c.value);
        console->setFaults(c.faults);
        // One simulator serves both passes, so without this the second would also count the first
        // one's read.
        console->clearLog();
        qk::SerialPortTerminationForm form;
        form.show();
        form.load();
        // The reply has been taken once the pointer is back and the buffer empty.
        ASSERT_TRUE(consolesim::waitFor(
            [&] { return !platform::services().pointer->hourglass() && form.link().buffer().text().isEmpty(); }));
        EXPECT_FALSE(form.mainPort()->isChecked());
        EXPECT_FALSE(form.auxiliaryPort()->isChecked());
        // Nothing read back: a release writes nothing.
        drive::click(form.mainPort());
        EXPECT_FALSE(form.mainPort()->isChecked());
        EXPECT_EQ(console.frames(), Frames{"[050B\r"});
        form.unload();
    }
}

TEST_F(LinkFormsSimulatorTest, ARefusedTerminationReadLosesTheLink) {
    consolesim::ScopedSimulator console({5});
    consolesim::Faults faults;
    faults.nakCommand = "0B";
    console->setFaults(faults);
    qk::Module1::setConsole(5);
    qk::SerialPortTerminationForm form;
    form.show();
    form.load();
    ASSERT_TRUE(consolesim::waitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(boxes.texts, QStringList{"Incorrect Communication With Console"});
    EXPECT_EQ(main.caption, "Quorvanta-K");
    EXPECT_FALSE(main.enabled("mnucommunicate"));
    EXPECT_FALSE(platform::services().pointer->hourglass());
    // The form is shown again without load, so it has no value read back and the click sends
    // nothing: the refused read stays the only frame.
    form.show();
    drive::click(form.mainPort());
    EXPECT_EQ(console.frames(), Frames{"[050B\r"});
    form.unload();
}

}  // namespace
