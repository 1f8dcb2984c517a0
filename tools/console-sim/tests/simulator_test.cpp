/*
 * Drives the simulator through its pseudo-terminal as a client would and compares the answers, the
 * log and the register values. Port is the client end with a small receive buffer; SimTest starts
 * a simulator and opens a Port on it before each test body. Answers come back in the order of the
 * frames, so many tests send a plain read last: if its answer is the next thing received, the
 * frames before it were silent. Where a frame brings no answer, the tests wait on the log instead.
 */
#include "consolesim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using consolesim::Faults;
using consolesim::FrameKind;
using consolesim::Simulator;
using Clock = std::chrono::steady_clock;

namespace {

// The program's side of the line, with plain POSIX I/O.
class Port {
public:
    explicit Port(const std::string& path) {
        // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_NONBLOCK
        // leaves the waiting to poll in fill.
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios tio{};
            ::tcgetattr(fd_, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Port() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    void send(const std::string& text) {
        // A fatal gtest assertion needs a function returning void. It leaves send alone, and the
        // calling test goes on.
        ASSERT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Whatever has arrived once something has; "" on timeout or hangup.
    std::string readSome(std::chrono::milliseconds timeout = 3000ms) {
        // Leftover bytes are handed out first, without waiting for new ones.
        if (buffered_.empty()) fill(timeout);
        return std::exchange(buffered_, {});
    }

    // Reads until `count` bytes have arrived or nothing more comes.
    std::string read(std::size_t count) {
        while (buffered_.size() < count && fill(3000ms)) {
        }
        // Returns the whole buffer, which may hold more than count, so surplus output shows up in
        // the caller's comparison.
        return std::exchange(buffered_, {});
    }

    // One line up to its CR; what follows stays for the next read.
    std::string readLine() {
        while (buffered_.find('\r') == std::string::npos && fill(3000ms)) {
        }
        // Without a CR this takes the whole buffer: find gives npos, so size() - 1 wins and the
        // added 1 makes it size(). With an empty buffer size() - 1 wraps to npos, and adding 1
        // gives 0. For "NAK\r[05" the CR at 3 gives a length of 4.
        const auto end = std::min(buffered_.find('\r'), buffered_.size() - 1) + 1;
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end);
        return line;
    }

    int fd() const { return fd_; }

private:
    // Waits once and appends what is there. False means timeout, hangup or read error, which ends
    // the loops in read and readLine.
    bool fill(std::chrono::milliseconds timeout) {
        pollfd p{fd_, POLLIN, 0};
        // A hangup without data makes poll return too, hence the separate look at POLLIN.
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0 || !(p.revents & POLLIN)) return false;
        char buf[512];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        buffered_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string buffered_;
};

// Waits until `done` holds, for at most 3 s.
bool waitUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + 3s;
    while (!done()) {
        // The deadline is checked after done(), so a condition that already holds succeeds however
        // late it is.
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits until the simulator has taken in `count` frames in all.
bool waitForFrames(const Simulator& sim, std::size_t count) {
    // Counts the entries now in the log, so a test that calls clearLog starts again from 0.
    return waitUntil([&] { return sim.log().size() >= count; });
}

class SimTest : public ::testing::Test {
protected:
    // The default argument gives the fixture the default constructor that TEST_F needs, while
    // derived fixtures can pass other IDs.
    explicit SimTest(std::vector<int> ids = {5}) : sim(std::move(ids)) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        port = std::make_unique<Port>(sim.slavePath());
        ASSERT_TRUE(port->ok());
    }
    // Declared before port, so it is destroyed after it: the client closes its end while the
    // simulator still runs.
    Simulator sim;
    std::unique_ptr<Port> port;
};

struct Register {
    const char* command;
    const char* index;
    const char* value;
};

// ---------------------------------------------------------------- registers

TEST_F(SimTest, WriteThenReadGivesTheValueBackInTheWriteLayoutAndTheWriteIsNotAnswered) {
    // Takes in both ends of several index ranges, such as output 0C just after the gap, and the
    // two commands without an index.
    const Register cases[] = {
        {"02", "01", "1234"}, {"02", "30", "FFFF"}, {"03", "19", "7F00"}, {"04", "10", "0001"},
        {"04", "0C", "8000"}, {"05", "18", "0A"},   {"06", "0A", "80"},   {"07", "01", "0315"},
        {"08", "0A18", "ABCD"}, {"09", "0305", "0100"}, {"0A", "", "8005"}, {"0B", "", "03"},
    };
    for (const auto& c : cases) {
        const std::string reg = std::string("[05") + c.command + c.index;
        port->send(reg + c.value + "\r");
        port->send(reg + "\r");
        // Answers keep their order, so an answer to the write would come first.
        EXPECT_EQ(port->readLine(), reg + c.value + "\r") << reg;
    }
    const auto log = sim.log();
    // Two frames per case, the write at the even position and the read after it.
    ASSERT_EQ(log.size(), 2 * std::size(cases));
    EXPECT_EQ(log[0].kind, FrameKind::Write);
    EXPECT_EQ(log[1].kind, FrameKind::Read);
}

TEST_F(SimTest, RegistersStartAtFactoryValuesAndTestsCanSetOneOrAll) {
    // One register for each command, several of them at the far end of their range, to show that
    // the whole range was filled.
    const Register factory[] = {
        {"02", "30", "DA5A"}, {"03", "01", "7F7F"}, {"04", "0A", "F5F5"}, {"05", "01", "00"},
        {"06", "01", "00"},   {"07", "0A", "0000"}, {"08", "0101", "0000"}, {"09", "0A18", "0000"},
        {"0A", "", "0000"},   {"0B", "", "00"},
    };
    for (const auto& c : factory) {
        const std::string reg = std::string("[05") + c.command + c.index;
        port->send(reg + "\r");
        EXPECT_EQ(port->readLine(), reg + c.value + "\r");
    }

    EXPECT_TRUE(sim.setRegister(5, "0B", "", "02"));
    EXPECT_TRUE(sim.fillRegisters(5, "09", "FFFF"));
    EXPECT_FALSE(sim.setRegister(5, "04", "0B", "0000"));  // no such output register
    EXPECT_FALSE(sim.setRegister(6, "0B", "", "01"));      // no such console
    port->send("[050B\r");
    EXPECT_EQ(port->readLine(), "[050B02\r");
    port->send("[05090A18\r");
    EXPECT_EQ(port->readLine(), "[05090A18FFFF\r");
    // The same index under "08" keeps its value, so the fill stayed within command "09".
    EXPECT_EQ(sim.registerValue(5, "09", "0101"), "FFFF");
    EXPECT_EQ(sim.registerValue(5, "08", "0101"), "0000");
}

// ---------------------------------------------------------------- bad input

TEST_F(SimTest, BadInputIsLoggedAndRefusedAndServingGoesOn) {
    const char* cases[] = {
        "garbage\r",
        "\r",
        "x[050B\r",                           // text before the "["
        "[050C\r", "[0500\r", "[05\r",        // unknown or missing code
        "[050200\r", "[050231\r",             // pre-fader register out of range
        "[05040B\r", "[050411\r",             // no output register 0B, none past 10
        "[05080B01\r", "[05080119\r",         // bus 11, channel 25
        "[05020a\r",                          // lower-case index
        "[0502011\r", "[05020112345\r",       // payload too short, too long
        "[050B0G\r",                          // payload not hex
        "[050100\r", "[0501123\r",            // console ID 0, ID field too long
        "[050B000000000000000000000000000000\r",  // over-long line
    };
    for (const char* input : cases) {
        port->send(input);
        // The good read after each bad line shows that its leftovers do not spill into the next
        // frame, and its answer marks the end of the case.
        port->send("[050B\r");
        EXPECT_EQ(port->readLine(), "NAK\r") << input;
        EXPECT_EQ(port->readLine(), "[050B00\r") << input;
    }
    const auto log = sim.log();
    ASSERT_EQ(log.size(), 2 * std::size(cases));
    // Bad lines sit at the even positions with the good reads between them, hence the step of 2
    // and cases[i / 2].
    for (std::size_t i = 0; i < log.size(); i += 2) {
        EXPECT_EQ(log[i].text, cases[i / 2]);
        EXPECT_EQ(log[i].kind, FrameKind::Bad) << log[i].text;
        EXPECT_TRUE(log[i].refused) << log[i].text;
    }
}

TEST_F(SimTest, ALongRunWithoutCarriageReturnIsRefusedOnceBeforeAnyCarriageReturn) {
    // No CR is sent yet, so the NAK has to come from the length limit: the first 64 characters are
    // refused, and the other 236 are skipped.
    port->send(std::string(300, '['));
    EXPECT_EQ(port->readLine(), "NAK\r");
    // The rest of the run up to the next CR is dropped unanswered.
    port->send("0501\r[050B\r");
    EXPECT_EQ(port->readLine(), "[050B00\r");
    const auto log = sim.log();
    // One entry for the run and one for the read: neither the skipped characters nor the CR that
    // ends them are logged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, FrameKind::Bad);
    EXPECT_LT(log[0].text.size(), 300u);
}

// ---------------------------------------------------------------- IDs and chains

TEST(SimIds, IdentifyAnswersWithTheVersionCharacters) {
    // ID 12 is "0C" on the line, so the test also covers an ID with a letter digit.
    Simulator sim({12});
    ASSERT_TRUE(sim.start());
    Port port(sim.slavePath());
    port.send("[0C01\r");
    EXPECT_EQ(port.readLine(), "[0C011234\r");
    // Changed while serving; the next identify reply already carries the new characters.
    sim.setVersion(12, "1A0", "7");
    port.send("[0C01\r");
    EXPECT_EQ(port.readLine(), "[0C011A07\r");
}

TEST_F(SimTest, FramesForAnotherIdAreIgnored) {
    // Four frames in one write. "[0602" lacks its index, but the ID is compared before the command
    // is looked at, so it counts as not addressed rather than bad.
    port->send("[070B\r[0602\r[FF0B03\r[050B\r");
    EXPECT_EQ(port->readLine(), "[050B00\r");
    const auto log = sim.log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, FrameKind::NotAddressed);
    EXPECT_EQ(log[0].consoleId, 7);
    EXPECT_EQ(log[1].kind, FrameKind::NotAddressed);  // not refused either: not ours to judge
    EXPECT_FALSE(log[1].refused);
    // The write sent to ID FF did not reach console 5.
    EXPECT_EQ(sim.registerValue(5, "0B", ""), "00");
}

TEST_F(SimTest, SetConsoleIdMovesTheConsole) {
    port->send("[05010C\r");
    // An ID change is silent, so the log is what shows that it was carried out.
    ASSERT_TRUE(waitForFrames(sim, 1));
    EXPECT_EQ(sim.consoleIds(), std::vector<int>{12});
    // The old ID is asked first: had the console still listened to it, its answer would arrive
    // before the one from 0C.
    port->send("[0501\r[0C01\r");
    EXPECT_EQ(port->readLine(), "[0C011234\r");  // nothing for the old ID, nothing for the change
    EXPECT_EQ(sim.log()[0].kind, FrameKind::SetId);
}

class ChainTest : public SimTest {
protected:
    // 200 is "C8" on the line.
    ChainTest() : SimTest({5, 200}) {}
};

TEST_F(ChainTest, EachConsoleOfAChainAnswersOnlyToItsOwnId) {
    port->send("[C80B03\r");
    // The consoles are asked out of chain order, so the answers have to follow the frames and not
    // the order of the IDs. The first one also proves that the write before was stored.
    port->send("[C80B\r[050B\r[C801\r");
    EXPECT_EQ(port->readLine(), "[C80B03\r");
    EXPECT_EQ(port->readLine(), "[050B00\r");
    EXPECT_EQ(port->readLine(), "[C8011234\r");
    EXPECT_EQ(sim.registerValue(5, "0B", ""), "00");
}

// ---------------------------------------------------------------- faults

struct FaultCase {
    const char* name;
    Faults faults;
    std::string input;
    // How many frames input holds. The test waits for this many log entries, because some cases
    // give no answer to wait for.
    std::size_t frames;
    std::string expected;
};

// Builds a Faults value in place, so that a table row can set a few fields and leave the others at
// their defaults. The plain function pointer accepts lambdas without captures.
Faults with(void (*set)(Faults&)) {
    Faults f;
    set(f);
    return f;
}

TEST_F(SimTest, EachFaultShapesTheAnswersUntilSwitchedOff) {
    ASSERT_TRUE(sim.setRegister(5, "0B", "", "02"));
    ASSERT_TRUE(sim.setRegister(5, "08", "0A0F", "ABCD"));
    // The first case has a neighbouring index answered normally, to show that the refusal is tied
    // to one register. The "no answer" case includes the bad frame "[05zz", so a NAK has to be
    // held back as well.
    const FaultCase cases[] = {
        {"nak for one register",
         with([](Faults& f) { f.nakCommand = "08"; f.nakIndex = "0A0F"; }),
         "[05080A0E\r[05080A0F\r[05080A0F0001\r", 3, "[05080A0E0000\rNAK\rNAK\r"},
        {"nak for a whole command", with([](Faults& f) { f.nakCommand = "0B"; }),
         "[050B\r[050B01\r", 2, "NAK\rNAK\r"},
        {"nak for the n-th frame", with([](Faults& f) { f.nakFrame = 2; }),
         "[050B\r[050B\r[050B\r", 3, "[050B02\rNAK\r[050B02\r"},
        {"no answer", with([](Faults& f) { f.noAnswer = true; }),
         "[050B\r[0501\r[05zz\r", 3, ""},
        {"noise before the answer", with([](Faults& f) { f.noise = "\x01~ "; }),
         "[050B\r", 1, "\x01~ [050B02\r"},
        {"lower-case digits", with([](Faults& f) { f.lowerCase = true; }),
         "[05080A0F\r", 1, "[05080a0fabcd\r"},
        {"wrong echo", with([](Faults& f) { f.wrongEcho = "0A"; }),
         "[050B\r", 1, "[050A02\r"},
        {"two lines in one write", with([](Faults& f) { f.secondLine = "[0501999\r"; }),
         "[050B\r", 1, "[050B02\r[0501999\r"},
        {"echo of writes", with([](Faults& f) { f.echoWrites = true; }),
         "[050B01\r[05080A0E1234\r", 2, "[050B01\r[05080A0E1234\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.setRegister(5, "0B", "", "02");
        // The log is emptied before the frames are sent, so that waitForFrames counts just those
        // of this case.
        sim.clearLog();
        sim.setFaults(c.faults);
        port->send(c.input);
        // The faults have to stay on until the last frame is handled, since they shape an answer
        // when it is queued. Logging and queueing happen under one lock, so a logged frame has its
        // answer queued already.
        ASSERT_TRUE(waitForFrames(sim, c.frames));
        sim.clearFaults();
        // The "echo of writes" case stores "01" here, so the value is put back before the plain
        // read.
        sim.setRegister(5, "0B", "", "02");
        port->send("[050B\r");
        const std::string plain = "[050B02\r";
        // Both answers are compared as one text: a missing, extra or still altered byte fails the
        // case, even where no answer is expected.
        EXPECT_EQ(port->read(c.expected.size() + plain.size()), c.expected + plain);
    }
    EXPECT_EQ(sim.registerValue(5, "08", "0A0F"), "ABCD");  // the refused write was not stored
}

TEST_F(SimTest, SplitAnswerArrivesInTheChosenPieces) {
    Faults f;
    f.splitAt = {3, 6};
    // Long enough to keep the pieces apart, since readSome returns whatever one read delivers and
    // would join pieces that arrive together.
    f.pieceGap = 200ms;
    sim.setFaults(f);
    port->send("[050B\r");
    // "[050B00\r" has 8 characters; cuts at 3 and 6 make pieces of 3, 3 and 2.
    EXPECT_EQ(port->readSome(), "[05");
    EXPECT_EQ(port->readSome(), "0B0");
    EXPECT_EQ(port->readSome(), "0\r");
}

TEST_F(SimTest, DelayedAnswerComesNoSoonerThanTheDelay) {
    Faults f;
    f.delay = 150ms;
    sim.setFaults(f);
    // Taken before the frame is sent, so the measured time covers the whole delay.
    const auto sent = Clock::now();
    port->send("[050B\r");
    EXPECT_EQ(port->readLine(), "[050B00\r");
    EXPECT_GE(Clock::now() - sent, 150ms);
}

TEST_F(SimTest, AnnouncementIsSentUnasked) {
    sim.announce(5);
    EXPECT_EQ(port->readLine(), "[05011234\r");
    sim.sendUnasked("[05NAK\r");
    EXPECT_EQ(port->readLine(), "[05NAK\r");
    // The log holds received frames; text the simulator sends by itself adds nothing to it.
    EXPECT_TRUE(sim.log().empty());
}

TEST_F(SimTest, VanishedDeviceHangsUpTheLine) {
    const std::string path = sim.slavePath();
    struct stat served {};
    // The change time of the device node is noted now, to recognise the node later should its path
    // exist again.
    ASSERT_EQ(::stat(path.c_str(), &served), 0);
    sim.vanish();
    pollfd p{port->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    // With the master side closed, the client sees a hangup instead of data.
    EXPECT_TRUE(p.revents & (POLLHUP | POLLERR));
    char c;
    EXPECT_LE(::read(port->fd(), &c, 1), 0);
    // The client's descriptor has to go first, since an open slave can keep the terminal's number
    // in use.
    port.reset();
    // Gone; another test running beside this one may have been given the
    // same number for a pseudo-terminal of its own meanwhile: a new one.
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0) {
        EXPECT_TRUE(now.st_ctim.tv_sec != served.st_ctim.tv_sec || now.st_ctim.tv_nsec != served.st_ctim.tv_nsec)
            << path << " still names the vanished device";
    }
    // Still safe to use afterwards.
    sim.setFaults(Faults{});
    // The descriptors are gone by now: announce merely queues its text, its wake finds no pipe,
    // and the second stop finds no thread to join.
    sim.announce(5);
    sim.stop();
}

// ---------------------------------------------------------------- line handling

TEST_F(SimTest, ServesOnAfterTheProgramClosesAndReopensThePort) {
    for (int round = 0; round < 3; ++round) {
        // In the first round the new port opens before the one from SetUp closes. Later rounds
        // start with no client open, because reset below closed it.
        port = std::make_unique<Port>(sim.slavePath());
        ASSERT_TRUE(port->ok());
        port->send("[050B\r");
        EXPECT_EQ(port->readLine(), "[050B00\r");
        port.reset();
    }
}

TEST_F(SimTest, LogRecordsEachFrameWithItsArrivalTime) {
    const auto before = Clock::now();
    port->send("[05");   // a frame in pieces is logged once, when its CR arrives
    // Waits until the first piece has been taken in, so that the time noted next lies between the
    // two pieces.
    ASSERT_TRUE(waitUntil([&] { return sim.pendingText() == "[05"; }));
    const auto beforeCr = Clock::now();
    port->send("0B\r");
    EXPECT_EQ(port->readLine(), "[050B00\r");
    const auto between = Clock::now();
    port->send("[05090305ABCD\r[070B\r");
    ASSERT_TRUE(waitForFrames(sim, 3));
    const auto after = Clock::now();

    const auto log = sim.log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(sim.frames(), (std::vector<std::string>{"[050B\r", "[05090305ABCD\r", "[070B\r"}));
    // The entry carries the arrival time of the CR, not that of the first piece, so it cannot be
    // earlier than beforeCr.
    EXPECT_GE(log[0].at, beforeCr);
    EXPECT_LE(log[0].at, between);
    // These frames were sent after between was noted and were logged before after was, which
    // bounds their times on both sides.
    EXPECT_GE(log[1].at, between);
    EXPECT_LE(log[2].at, after);
    EXPECT_GE(log[0].at, before);
    EXPECT_EQ(log[1].consoleId, 5);
    EXPECT_EQ(log[1].kind, FrameKind::Write);
    sim.clearLog();
    EXPECT_TRUE(sim.log().empty());
}

}  // namespace
