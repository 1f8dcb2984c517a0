#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace consolesim {

// What the simulator made of one received line.
enum class FrameKind {
    Read,          // read request for a register, answered in the write layout
    Write,         // register write, stored
    Identify,      // "01" without payload
    SetId,         // "01" with the new console ID as payload
    NotAddressed,  // well-formed start, but no simulated console has that ID
    Bad,           // garbage, over-long run, unknown code, register out of range
};

struct LoggedFrame {
    std::string text;  // as received, closing CR included (an over-long run is cut and has none)
    std::chrono::steady_clock::time_point at;  // when the read that completed it returned
    int consoleId = -1;  // ID field of the frame, -1 when it is not two upper-case hex digits
    FrameKind kind = FrameKind::Bad;
    bool refused = false;  // answered with "NAK"
};

// Misbehaviour switched on by tests. The answer-shaping faults (split, delay, noise,
// second line) apply to every answer, "NAK" included; lower case and the wrong echo
// only to answers that start with "[".
struct Faults {
    // "NAK" instead of the answer for frames with this command code and these index
    // fields; an empty index means every register of the command. Reads and writes alike.
    std::string nakCommand;
    std::string nakIndex;
    // "NAK" for the n-th frame received after setFaults() (1 = the next one); 0 = off.
    int nakFrame = 0;
    bool noAnswer = false;                // swallow every answer, "NAK" included
    std::vector<std::size_t> splitAt;     // cut each answer at these offsets...
    std::chrono::milliseconds pieceGap{20};  // ...and send the pieces this far apart
    std::chrono::milliseconds delay{0};   // hold each answer back this long
    std::string noise;                    // sent in front of each answer
    bool lowerCase = false;               // hex letters of the answer in lower case
    std::string wrongEcho;                // command code put into answers instead of the right one
    std::string secondLine;               // appended to the answer in the same write, as given
    bool echoWrites = false;              // answer writes with the stored value, like a read
};

// One pseudo-terminal with one or more consoles on it (a chain). The consoles speak
// the console protocol: "[" ID code index-fields payload CR. Every register starts
// at its factory value. A thread serves the master side, so a caller's event loop
// stays free; every public member may be called from any thread.
class Simulator {
public:
    explicit Simulator(std::vector<int> consoleIds = {1});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal and starts serving. False (and *error) on failure.
    bool start(std::string* error = nullptr);
    // Stops serving and closes the pseudo-terminal. Also done by the destructor.
    void stop();
    // Path of the slave device, e.g. "/dev/pts/7"; empty before start().
    std::string slavePath() const;

    // Current IDs of the consoles in chain order (SetId changes them).
    std::vector<int> consoleIds() const;
    // Version characters of the identify reply. Sent as given, so a test may make
    // them short or odd.
    void setVersion(int consoleId, const std::string& software, const std::string& bootloader);

    // Registers are addressed by command code and the index fields written together,
    // e.g. ("08", "0305") for main routing of bus 3, channel 5, ("0B", "") for
    // termination. Values are stored as given; a malformed value is answered as is.
    // False when the console or register does not exist.
    bool setRegister(int consoleId, const std::string& command, const std::string& index,
                     const std::string& value);
    // Every register of one command.
    bool fillRegisters(int consoleId, const std::string& command, const std::string& value);
    std::optional<std::string> registerValue(int consoleId, const std::string& command,
                                             const std::string& index) const;

    void setFaults(const Faults& faults);
    void clearFaults();
    Faults faults() const;

    // Sends the unsolicited line with which the console makes itself known: its
    // identify reply, e.g. "[0C011234" CR.
    void announce(int consoleId);
    // Sends `text` as given, unasked, at once: what may come from the line at
    // any time, a refusal included.
    void sendUnasked(const std::string& text);
    // The device goes away: the pseudo-terminal is closed and the slave path disappears.
    void vanish();

    std::vector<LoggedFrame> log() const;
    std::vector<std::string> frames() const;  // the texts of log()
    void clearLog();
    // What has been read since the last CR: the start of a frame still coming in.
    std::string pendingText() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

const char* toString(FrameKind kind);

}  // namespace consolesim
