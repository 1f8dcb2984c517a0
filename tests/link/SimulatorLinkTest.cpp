// The link core against the console simulator, through the real Qt serial port.

#include "FakeMainWindow.h"
#include "RecordedBoxes.h"
#include "forms/ChildForm.h"
#include "link/ConsoleFrame.h"
#include "link/ConsoleLink.h"
#include "link/ModuleVariables.h"
#include "platform/Services.h"

#include <consolesim/scopedsimulator.h>
#include <gtest/gtest.h>

using namespace qk;

namespace {

// Runs a real ConsoleLink over the serial port against a simulated console 5. The first read of
// register 0B brings one reply line to the handler. The second is answered with a NAK in two
// pieces, and the link must join them, show one message box, close the port and hide the window.
TEST(SimulatorLinkTest, AReadRequestIsAnsweredWithOneLineAndARefusalReachesTheRefusalPath) {
    consolesim::ScopedSimulator console({5});
    console->setRegister(5, "0B", "", "02");
    // Module1 holds its state statically, so it is reset before the console number is set.
    Module1::reset();
    Module1::setConsole(5);
    fakes::FakeMainWindow main;
    fakes::RecordedBoxes boxes;

    ChildForm window;
    window.show();
    ConsoleLink link(&window, RefusalForm::Full);
    QStringList lines;
    link.setLineHandler([&](const ReplyLine& line) { lines << line.text(); });
    ASSERT_TRUE(link.OpenConsolePort());

    link.send(ReadRequest(Command::Termination));
    ASSERT_TRUE(consolesim::waitFor([&] { return !lines.isEmpty(); }));
    EXPECT_EQ(lines, QStringList{QStringLiteral("[050B02\r")});

    consolesim::Faults faults;
    faults.nakCommand = "0B";
    faults.splitAt = {1};  // "N", then "AK"
    console->setFaults(faults);
    link.send(ReadRequest(Command::Termination));
    ASSERT_TRUE(consolesim::waitFor([&] { return link.refused(); }));

    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Incorrect Communication With Console")});
    EXPECT_FALSE(link.portOpen());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(main.caption, QStringLiteral("Quorvanta-K"));
    // Still one line: the NAK did not reach the line handler.
    EXPECT_EQ(lines.size(), 1);
    // Both requests went out whole, and the refusal triggered no resend.
    EXPECT_EQ(console.frames(), (std::vector<std::string>{"[050B\r", "[050B\r"}));
}

}  // namespace
