// Another device talks on the console's line, NMEA-like lines, while a box is
// open, and a window's link takes what came once the box is closed. Reports:
//  1. resident memory before the box, with it open and after it, beside the
//     bytes that came under it, one byte to each of the port's reads;
//  2. the time from the box's end to the end of the receive event that takes
//     the backlog, for backlogs of 1, 4 and 16 MB: the time per MB stays flat
//     when the backlog is handled in time linear in its length.
//
//   backlog_bench [bytes]     (bytes of part 1, one to each read; default 20000)

#include "BenchSupport.h"
#include "RawPty.h"
#include "forms/ChildForm.h"
#include "link/ConsoleLink.h"
#include "link/ModuleVariables.h"
#include "platform/ModalGuard.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

using bench::Clock;
using bench::ms;

namespace {

const std::string kLine = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// A raw pseudo-terminal that "Com 1" names; the bench writes on its master
// side as the other device.
struct Line : RawPty {
    Line() {
        if (master >= 0) qputenv("QK_COM1", path.c_str());
    }
    // Nothing waits at the program's end: the port has read it all.
    bool drained() const {
        pollfd p{slave, POLLIN, 0};
        return poll(&p, 1, 0) == 0;
    }
    void write(const char* data, size_t size) const {
        while (size > 0) {
            const ssize_t n = ::write(master, data, size);
            if (n <= 0) return;
            data += n;
            size -= size_t(n);
        }
    }
};

// Runs the event loop under a guard, as an open box does, while `talk` runs on
// a thread of its own, until it has ended and the port has read all it wrote.
void boxWhile(const Line& line, const std::function<void()>& talk) {
    platform::ModalGuard box;
    std::atomic<bool> done{false};
    std::thread device([&] {
        talk();
        done = true;
    });
    while (!done || !line.drained()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    device.join();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long oneByOne = argc > 1 ? std::max(1L, std::atol(argv[1])) : 20000;

    Line line;
    if (line.master < 0) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    bench::PrintedBoxes boxes;
    platform::installServices(platform::Services{nullptr, nullptr, &boxes, nullptr});
    qk::Module1::reset();
    qk::Module1::ComPort = 1;
    qk::ChildForm window;
    qk::ConsoleLink link(&window, qk::RefusalForm::Full);
    long receiveEnds = 0;
    link.setReceiveEndHandler([&] { ++receiveEnds; });
    if (!link.OpenConsolePort()) return 1;
    const auto afterBox = [&] {
        const long before = receiveEnds;
        while (receiveEnds == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };

    // 1. One byte to each read.
    const double before = bench::residentMb();
    boxWhile(line, [&] {
        for (long i = 0; i < oneByOne; ++i) {
            line.write(&kLine[size_t(i) % kLine.size()], 1);
            while (!line.drained()) std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    const double underBox = bench::residentMb();
    afterBox();
    const double after = bench::residentMb();
    std::printf("%ld bytes under a box, one to each read of the port:\n", oneByOne);
    std::printf("  resident memory %.1f MB before, %.1f MB with the box open (%+.1f MB), %.1f MB after it\n", before,
                underBox, underBox - before, after);

    // 2. Backlogs, written as fast as the line takes them.
    std::printf("time from the box's end to the end of the receive event that takes the backlog:\n");
    for (const int megabytes : {1, 4, 16}) {
        std::string backlog;
        while (backlog.size() < size_t(megabytes) << 20) backlog += kLine;
        boxWhile(line, [&] {
            for (size_t at = 0; at < backlog.size(); at += 4096)
                line.write(backlog.data() + at, std::min<size_t>(4096, backlog.size() - at));
        });
        const auto start = Clock::now();
        afterBox();
        const double taken = ms(Clock::now() - start);
        std::printf("  %2d MB: %8.2f ms, %6.2f ms per MB\n", megabytes, taken, taken / megabytes);
    }
    return 0;
}
