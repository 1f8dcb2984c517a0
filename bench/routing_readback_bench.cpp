// Opens a routing window against the console simulator on a pseudo-terminal,
// reads back all 24 channels, and reports what one round trip costs the
// program beside what it costs on a 9600-baud wire.
//
//   routing_readback_bench [windows]     (default 50)

#include "link/ModuleVariables.h"
#include "platform/Services.h"
#include "routing/UtilityBusRoutingForm.h"
#include "WatchedSerial.h"
#include "BenchSupport.h"

#include <QApplication>
#include <consolesim/scopedsimulator.h>

#include <chrono>
#include <cstdio>
#include <memory>

using bench::Clock;
using bench::ms;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int windows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    consolesim::ScopedSimulator console({1});
    for (int n = 1; n <= qk::kRoutingChannels; ++n) {
        const qk::RoutingWord word(static_cast<quint16>(0x1111u * (n % 16) ^ (n << 4)));
        console->setRegister(1, "08", "01" + qk::ChannelCode(n).toStdString(), word.hex().toStdString());
    }
    qk::Module1::reset();
    qk::Module1::setConsole(1);
    bench::PrintedBoxes boxes;
    platform::installServices(platform::Services{nullptr, nullptr, &boxes, nullptr});
    bench::CommTimer timer;
    watched::WatchedSerialFactory serial({}, timer.hook());

    const qk::RoutingFormInstance& instance = *qk::routingFormInstance(QStringLiteral("mnuUtil1Main"));
    Clock::duration wall{};
    for (int i = 0; i < windows; ++i) {
        qk::UtilityBusRoutingForm form(instance);
        form.showForm();
        app.processEvents();
        const auto start = Clock::now();
        form.load();
        if (!consolesim::waitFor([&] { return form.allColumnsRead(); }, std::chrono::seconds(10))) {
            std::fprintf(stderr, "read-back of window %d did not finish\n", i + 1);
            return 1;
        }
        wall += Clock::now() - start;
        form.unload();
    }

    const double roundTrips = double(windows) * qk::kRoutingChannels;
    // 10 characters out and 14 back, 10 bits each, at 9600 baud.
    const double wireMs = (10.0 + 14.0) * 10.0 / 9600.0 * 1000.0;
    const double inProgram = ms(timer.handlerTime) / roundTrips;
    const double total = ms(wall) / roundTrips;
    std::printf("routing read-back: %d windows, %.0f round trips, %ld receive events\n", windows, roundTrips,
                timer.events);
    std::printf("  in the program (reply taken, boxes set, next request handed to the port): %.4f ms per round trip\n",
                inProgram);
    std::printf("  whole round trip over the pseudo-terminal (program + simulator + pty):    %.4f ms per round trip\n",
                total);
    std::printf("  on a 9600-baud wire:                                                     %.1f ms per round trip\n",
                wireMs);
    std::printf("  program share of the wire: %.3f %% (goal: at most 1 %%, 0.25 ms)\n", 100.0 * inProgram / wireMs);
    return inProgram <= 0.25 ? 0 : 2;
}
