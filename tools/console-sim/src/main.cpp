// qk-console-sim: serves simulated consoles on one pseudo-terminal.
//
//   qk-console-sim [--id N]... [--software XYZ] [--bootloader C] [--delay MS]
//
// Prints the slave path on stdout, then each received frame on stderr, and runs
// until SIGINT or SIGTERM.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "consolesim/simulator.h"

namespace {

// Returns the exit status for a bad command line, so that main can leave with "return usage()".
int usage() {
    std::fprintf(stderr, "usage: qk-console-sim [--id N]... [--software XYZ] [--bootloader C] [--delay MS]\n"
                         "  --id N          console ID 1..255 on the line (repeat for a chain; default 1)\n"
                         "  --software XYZ  software version characters of the identify reply (default 123)\n"
                         "  --bootloader C  bootloader version character (default 4)\n"
                         "  --delay MS      hold each answer back MS milliseconds, 0..60000 (default 0)\n");
    return 2;
}

std::string printable(const std::string& text) {
    std::string out;
    // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and would
    // not format as two hex digits. "[050B\r" comes out as "[050B<CR>".
    for (unsigned char c : text) {
        if (c == '\r') {
            out += "<CR>";
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> ids;
    std::string software = "123";
    std::string bootloader = "4";
    consolesim::Faults faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so an argument with nothing after it is an error whatever its
        // name.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--id") {
            char* end = nullptr;
            const long id = std::strtol(value, &end, 10);
            // Empty text needs no test of its own here: strtol gives 0 for it, which the range
            // refuses.
            if (*end || id < 1 || id > 255) return usage();
            ids.push_back(static_cast<int>(id));
        } else if (arg == "--software") {
            software = value;
        } else if (arg == "--bootloader") {
            bootloader = value;
        } else if (arg == "--delay") {
            char* end = nullptr;
            const long ms = std::strtol(value, &end, 10);
            // Since 0 is a legal delay, end == value is what tells empty text from a real "0".
            if (*end || end == value || ms < 0 || ms > 60000) return usage();
            faults.delay = std::chrono::milliseconds(ms);
        } else {
            return usage();
        }
    }
    if (ids.empty()) ids.push_back(1);

    // Block the stop signals before the serving thread starts, so that only
    // the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    consolesim::Simulator sim(ids);
    // Versions and faults are set before start, so that the first frame served already sees them.
    for (int id : ids) sim.setVersion(id, software, bootloader);
    sim.setFaults(faults);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "qk-console-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", sim.slavePath().c_str());
    // stdout is usually fully buffered when it is not a terminal; without the flush, a process
    // waiting on a pipe for the path would get nothing while the loop runs.
    std::fflush(stdout);

    // Index of the first log entry not yet printed. It stays valid because nothing here clears the
    // log.
    std::size_t shown = 0;
    const timespec tick{0, 100 * 1000 * 1000};
    // sigtimedwait returns -1 when the 100 ms tick runs out, which triggers another look at the
    // log, and a positive signal number once a stop signal arrives, which ends the loop.
    while (sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
        const auto log = sim.log();
        for (; shown < log.size(); ++shown) {
            const auto& f = log[shown];
            std::fprintf(stderr, "%-24s %s%s\n", printable(f.text).c_str(), consolesim::toString(f.kind),
                         f.refused ? " NAK" : "");
        }
    }
    sim.stop();
    return 0;
}
